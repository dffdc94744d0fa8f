// The channel program as built at start, and the table's own consistency.
#include "script/texture_descriptors.h"
#include "textures/channel_operations.h"
#include "textures/channels.h"
#include "textures/random.h"
#include "textures/state.h"
#include "textures/material.h"

#include <gtest/gtest.h>

#include <cstring>

// Channels are checked in index order, and each source index must be strictly below its reader's,
// so no channel reads itself or a later one.
TEST(ChannelProgram, CombiningOperationsReadEarlierChannelsOfAtLeastTheirSize) {
    for (int n = 0; n < channelCount; n++) {
        const ChannelSpec& spec = channelProgram[n];
        ASSERT_LT(spec.operation, channelOperationCount);
        if (spec.operation == OP_MULTIPLY || spec.operation == OP_REMAP) {
            EXPECT_LT(spec.parameter1, n);
            // Sizes are base-2 logarithms of the edge: a 128 source may feed a 64 channel, but a
            // smaller source would run out of texels.
            EXPECT_GE(channelProgram[spec.parameter1].log2Size, spec.log2Size) << n;
        }
        if (spec.operation == OP_MULTIPLY) {
            EXPECT_LT(spec.parameter2, n);
            EXPECT_GE(channelProgram[spec.parameter2].log2Size, spec.log2Size) << n;
        }
        if (spec.operation == OP_REMAP) {
            // For a remap the second parameter is a tone map, not a channel. Map 0, the identity,
            // is excluded here, though texture slots may use it.
            EXPECT_TRUE(spec.parameter2 >= 1 && spec.parameter2 <= 34) << n;
        }
    }
}

TEST(ChannelProgram, ProceduralSlotsReadChannelsAtLeastTheirSizeAndValidMaps) {
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& d = textureDescriptors[slot];
        for (int i = 0; i < 4; i++) EXPECT_LE(d.maps[i], 34) << slot;
        EXPECT_EQ(d.reserved, 0);
        // JPEG slots and slots of size 0 skip the source checks, but not those on maps and
        // reserved above.
        if ((d.flags & MAT_JPEG) || d.log2Size == 0) continue;
        // The fourth source counts only with an alpha channel; otherwise its value is left
        // unchecked.
        const int used = (d.flags & MAT_ALPHA_CHANNEL) ? 4 : 3;
        for (int i = 0; i < used; i++) {
            // Stops the test before a bad source can index past channelProgram below.
            ASSERT_LT(d.sources[i], channelCount) << slot;
            EXPECT_GE(channelProgram[d.sources[i]].log2Size, d.log2Size) << slot << " source " << i;
        }
    }
}

TEST(ChannelProgram, BuildIsRepeatableAndLeavesTheGeneratorAfterChannel28) {
    buildChannels();
    // Channel 28's cells seed with 167 AND 127 = 39 and draw once; nothing draws after it.
    textureState.randomState = 39;
    nextRandom();
    // Saved now because the second build reseeds the generator.
    const uint32_t expected = textureState.randomState;
    buildChannels();
    EXPECT_EQ(textureState.randomState, expected);
    // Channels 1 and 4 have the same parameters.
    EXPECT_EQ(std::memcmp(channelTexels(1), channelTexels(4), 128 * 128), 0);
    // Guards against the equality above holding merely because all channels came out alike.
    EXPECT_NE(std::memcmp(channelTexels(1), channelTexels(5), 128 * 128), 0);
    EXPECT_EQ(channelEdge(26), 256);
    EXPECT_EQ(channelEdge(30), 64);
    EXPECT_EQ(channelTexels(29)[0], 255);
    // First texel of the last row: 63 * 255 / 64 truncates to 251.
    EXPECT_EQ(channelTexels(30)[63 * 64], 251);
}

namespace {

uint32_t fnv1a(const uint8_t* bytes, int size) {
    uint32_t hash = 0x811C9DC5u;
    // The xor comes before the multiply, which must wrap at 32 bits; byte order matters, so moved
    // texels change the hash.
    for (int i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 0x01000193u;
    return hash;
}

}  // namespace

TEST(ChannelProgram, EveryChannelMatchesItsKnownBytes) {
    // FNV-1a of each channel's bytes, from an independent port of the program;
    // the textures depend on the arithmetic to the bit.
    const uint32_t known[channelCount] = {
        0xA20799F5, 0xCDD982F2, 0xFA7C296C, 0x6836CC7B, 0xCDD982F2, 0x556BC8FB, 0xC9DE63CA, 0xCCF92DF2,
        0xE5B0E7D3, 0xA64C3469, 0xF0AB8C03, 0x9D32E08D, 0x4C56BB76, 0x91A7436F, 0xFC88C6EF, 0xD41A0E77,
        0xD11B36C1, 0x674FFADE, 0x87394E7F, 0x65BC944E, 0x3D9A4D06, 0xB038FC6D, 0xF256514C, 0x0A8B16A5,
        0x5EE97781, 0x852C74C5, 0x9AD615C0, 0xDB67A7B8, 0x3706429D, 0x83668DC5, 0x69757005,
    };
    buildChannels();
    for (int n = 0; n < channelCount; n++)
        EXPECT_EQ(fnv1a(channelTexels(n), channelEdge(n) * channelEdge(n)), known[n]) << "channel " << n;
    // One draw from seed 39: 0x19F12345 - 39 * 0x668A8677, modulo 2^32.
    EXPECT_EQ(textureState.randomState, 0x7AD6A724u);
}
