// The channel program as built at start, and the table's own consistency.
#include "textures/channel_operations.h"
#include "textures/channels.h"
#include "textures/random.h"
#include "textures/texture_descriptors.h"
#include "textures/material.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ChannelProgram, CombiningOperationsReadEarlierChannelsOfAtLeastTheirSize) {
    for (int n = 0; n < channelCount; n++) {
        const ChannelSpec& spec = channelProgram[n];
        ASSERT_LT(spec.operation, channelOperationCount);
        if (spec.operation == OP_MULTIPLY || spec.operation == OP_REMAP) {
            EXPECT_LT(spec.parameter1, n);
            EXPECT_GE(channelProgram[spec.parameter1].log2Size, spec.log2Size) << n;
        }
        if (spec.operation == OP_MULTIPLY) {
            EXPECT_LT(spec.parameter2, n);
            EXPECT_GE(channelProgram[spec.parameter2].log2Size, spec.log2Size) << n;
        }
        if (spec.operation == OP_REMAP) {
            EXPECT_TRUE(spec.parameter2 >= 1 && spec.parameter2 <= 34) << n;
        }
    }
}

TEST(ChannelProgram, ProceduralSlotsReadChannelsAtLeastTheirSizeAndValidMaps) {
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& d = textureDescriptors[slot];
        for (int i = 0; i < 4; i++) EXPECT_LE(d.maps[i], 34) << slot;
        EXPECT_EQ(d.reserved, 0);
        if ((d.flags & MAT_JPEG) || d.log2Size == 0) continue;
        const int used = (d.flags & MAT_ALPHA_CHANNEL) ? 4 : 3;
        for (int i = 0; i < used; i++) {
            ASSERT_LT(d.sources[i], channelCount) << slot;
            EXPECT_GE(channelProgram[d.sources[i]].log2Size, d.log2Size) << slot << " source " << i;
        }
    }
}

TEST(ChannelProgram, BuildIsRepeatableAndLeavesTheGeneratorAfterChannel28) {
    buildChannels();
    // Channel 28's cells seed with 167 AND 127 = 39 and draw once; nothing draws after it.
    randomState = 39;
    nextRandom();
    const uint32_t expected = randomState;
    buildChannels();
    EXPECT_EQ(randomState, expected);
    // Channels 1 and 4 have the same parameters.
    EXPECT_EQ(std::memcmp(channelTexels(1), channelTexels(4), 128 * 128), 0);
    EXPECT_NE(std::memcmp(channelTexels(1), channelTexels(5), 128 * 128), 0);
    EXPECT_EQ(channelEdge(26), 256);
    EXPECT_EQ(channelEdge(30), 64);
    EXPECT_EQ(channelTexels(29)[0], 255);
    EXPECT_EQ(channelTexels(30)[63 * 64], 251);
}
