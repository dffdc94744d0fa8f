// Assembling a slot's texels from channels, tone maps and pictures, without GL.
#include "tests/support/jpeg_encode.h"
#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/hsv.h"
#include "textures/jpeg_picture.h"
#include "textures/material.h"
#include "textures/texel_assembly.h"
#include "textures/tone_maps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Four 2 x 2 channels: 0..3 with distinct bytes.
const uint8_t tinyChannels[4][4] = {
    {0, 85, 170, 255},
    {255, 128, 0, 64},
    {200, 100, 50, 25},
    {10, 20, 30, 40},
};
// The index is not checked, so a descriptor assembled with this source may name only channels 0 to
// 3 wherever a channel is really read.
const uint8_t* tinyChannel(int n) { return tinyChannels[n]; }

// Sizes the buffer from the descriptor: a first field of 1 gives 2 x 2 texels (16 bytes), 3 gives
// 8 x 8 (256 bytes). The 0xEE fill makes a byte that assembleTexels leaves unwritten differ from
// the 0 or 255 a test expects there.
std::vector<uint8_t> assemble(const TextureDescriptor& d, const TexelSources& sources) {
    std::vector<uint8_t> texels(static_cast<size_t>(slotEdge(d) * slotEdge(d) * 4), 0xEE);
    assembleTexels(d, sources, texels.data());
    return texels;
}

std::vector<uint8_t> flatPixel(uint8_t r, uint8_t g, uint8_t b, int, int) { return {r, g, b}; }

// The returned picture's pixels belong to the caller, who releases them with std::free.
JpegPicture decode(const EmbeddedAsset& asset) {
    JpegPicture picture;
    decodeJpegPicture(asset.data, asset.size, &picture);
    return picture;
}

}  // namespace

TEST(TexelAssembly, ProceduralHsvWithConstantAlpha) {
    buildToneMaps();
    // Without MAT_RGB the first three sources are the hue, saturation and value channels, and
    // without MAT_ALPHA_CHANNEL the fourth is the alpha byte itself, here 200. No picture is asked
    // for, so the picture list may be null.
    const TextureDescriptor d = {1, {0, 1, 2, 200}, {0, 0, 0, 0}, 0, 0x0000};
    const std::vector<uint8_t> texels = assemble(d, {tinyChannel, nullptr});
    // Texel k is made from byte k of each channel: texel 1 is hsvToRgb(85, 128, 100).
    for (int k = 0; k < 4; k++) {
        const Rgb rgb = hsvToRgb(tinyChannels[0][k], tinyChannels[1][k], tinyChannels[2][k]);
        EXPECT_EQ(texels[k * 4 + 0], rgb.red) << k;
        EXPECT_EQ(texels[k * 4 + 1], rgb.green) << k;
        EXPECT_EQ(texels[k * 4 + 2], rgb.blue) << k;
        EXPECT_EQ(texels[k * 4 + 3], 200) << k;
    }
    EXPECT_EQ(texels[0], 200);  // hue 0, full saturation: red at the value
    EXPECT_EQ(texels[1], 0);
}

TEST(TexelAssembly, ProceduralRgbAndAlphaChannelThroughMaps) {
    buildToneMaps();
    // MAT_ALPHA_CHANNEL turns the fourth source from a constant into a channel number, and each
    // source goes through the map at the same position in the second list.
    const TextureDescriptor d = {1, {0, 1, 2, 3}, {11, 0, 4, 11}, 0, MAT_RGB | MAT_ALPHA_CHANNEL};
    const std::vector<uint8_t> texels = assemble(d, {tinyChannel, nullptr});
    for (int k = 0; k < 4; k++) {
        // Texel 1 by hand: red 255 - 85 = 170, green 128, blue 4 * 100 = 400, which wraps to 144,
        // alpha 255 - 20 = 235.
        EXPECT_EQ(texels[k * 4 + 0], 255 - tinyChannels[0][k]) << k;        // map 11 falls
        EXPECT_EQ(texels[k * 4 + 1], tinyChannels[1][k]) << k;              // identity
        EXPECT_EQ(texels[k * 4 + 2], (4 * tinyChannels[2][k]) & 255) << k;  // map 4 sawtooth
        EXPECT_EQ(texels[k * 4 + 3], 255 - tinyChannels[3][k]) << k;        // alpha channel, map 11
    }
}

TEST(TexelAssembly, SingleTexelSlotsAreTheirDescriptorBytes) {
    const uint8_t expected[3][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};
    for (int slot = 26; slot <= 28; slot++) {
        const std::vector<uint8_t> texels = assemble(textureDescriptors[slot], {tinyChannel, nullptr});
        ASSERT_EQ(texels.size(), 4u);
        for (int c = 0; c < 4; c++) EXPECT_EQ(texels[c], expected[slot - 26][c]) << slot;
    }
    // The build flags play no part for a single texel.
    const TextureDescriptor hsvWithAlphaChannel = {0, {10, 20, 30, 40}, {11, 11, 11, 11}, 0, MAT_ALPHA_CHANNEL};
    // Map 11 would turn these bytes into 245, 235, 225 and 215, so getting them back unchanged
    // shows that neither maps nor channels are consulted.
    const std::vector<uint8_t> texel = assemble(hsvWithAlphaChannel, {tinyChannel, nullptr});
    EXPECT_EQ(texel, (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST(TexelAssembly, Slot30TakesTheFirst4096BytesOf128WideChannels) {
    buildChannels();
    // Bytes are taken in sequence, not by row: the slot's second row starts at byte 64, halfway
    // along the channel's first row, and the 4096 bytes are the channel's first 32 rows.
    const std::vector<uint8_t> texels = assemble(textureDescriptors[30], productionTexelSources());
    ASSERT_EQ(texels.size(), 64u * 64u * 4u);
    for (int k = 0; k < 4096; k++) {
        ASSERT_EQ(texels[k * 4 + 0], channelTexels(1)[k]) << k;
        ASSERT_EQ(texels[k * 4 + 1], channelTexels(3)[k]) << k;
        ASSERT_EQ(texels[k * 4 + 2], channelTexels(2)[k]) << k;
        ASSERT_EQ(texels[k * 4 + 3], 255) << k;
    }
}

TEST(TexelAssembly, PictureWithAndWithoutAlphaPicture) {
    // Picture 1: a colour gradient; picture 2: the mask, a green ramp.
    const std::vector<uint8_t> colour = encodeJpeg(8, 8, [](int x, int y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 32), 90};
    });
    const std::vector<uint8_t> mask = encodeJpeg(8, 8, [](int x, int y) {
        // The ramp reaches (7 + 7) * 16 = 224, so it never wraps. Red stays at 0 and blue at 255
        // so that alpha taken from the wrong component would show.
        return std::vector<uint8_t>{0, static_cast<uint8_t>((x + y) * 16), 255};
    });
    EmbeddedAsset pictures[pictureCount] = {};
    // An asset only points at the compressed bytes, so colour and mask must outlive every assembly
    // that uses pictures.
    pictures[1] = {colour.data(), static_cast<uint32_t>(colour.size())};
    pictures[2] = {mask.data(), static_cast<uint32_t>(mask.size())};
    const TexelSources sources = {tinyChannel, pictures};
    // JPEG is lossy, so the expected values come from decoding the same bytes and not from the
    // formulas above; that allows an exact comparison.
    const JpegPicture decodedColour = decode(pictures[1]);
    const JpegPicture decodedMask = decode(pictures[2]);

    const TextureDescriptor opaque = {3, {1, 0, 0, 0}, {0, 0, 0, 0}, 0, MAT_JPEG};
    // The fourth source is the number of the alpha picture, and 0 means there is none, as in
    // opaque.
    const TextureDescriptor masked = {3, {1, 0, 0, 2}, {0, 0, 0, 0}, 0, MAT_JPEG};
    const std::vector<uint8_t> plain = assemble(opaque, sources);
    const std::vector<uint8_t> withAlpha = assemble(masked, sources);
    for (int k = 0; k < 64; k++) {
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(plain[k * 4 + c], decodedColour.pixels[k * 4 + c]) << k;
            EXPECT_EQ(withAlpha[k * 4 + c], decodedColour.pixels[k * 4 + c]) << k;
        }
        EXPECT_EQ(plain[k * 4 + 3], 255) << k;
        EXPECT_EQ(withAlpha[k * 4 + 3], decodedMask.pixels[k * 4 + 1]) << k;  // the mask's green
    }
    // Ties the mask to its formula at the corner (7, 7), which the comparison of two decodes
    // cannot do; the tolerance is for compression loss.
    EXPECT_NEAR(withAlpha[63 * 4 + 3], 224, 4);
    std::free(decodedColour.pixels);
    std::free(decodedMask.pixels);
}

TEST(TexelAssembly, PictureSmallerThanItsSlotLeavesTheRestZero) {
    const std::vector<uint8_t> small = encodeJpeg(4, 4, [](int x, int y) { return flatPixel(200, 200, 200, x, y); });
    EmbeddedAsset pictures[pictureCount] = {};
    pictures[0] = {small.data(), static_cast<uint32_t>(small.size())};
    // The same bytes again under number 1, because an alpha source of 0 would mean no alpha
    // picture.
    pictures[1] = pictures[0];
    const TextureDescriptor d = {3, {0, 0, 0, 1}, {0, 0, 0, 0}, 0, MAT_JPEG};
    const std::vector<uint8_t> texels = assemble(d, {tinyChannel, pictures});
    for (int k = 0; k < 64; k++) {
        // The 4 x 4 picture's 16 pixels land one after another, filling the first two rows of the
        // 8 x 8 slot and not its corner. The rest must be written as 0, alpha included, and not
        // left at the 0xEE fill.
        const uint8_t want = k < 16 ? 200 : 0;
        for (int c = 0; c < 4; c++) EXPECT_NEAR(texels[k * 4 + c], want, 2) << k;
    }
}

TEST(TexelAssembly, EmbeddedPicturesFillTheirSlotsExactly) {
    const EmbeddedAsset* pictures = embeddedPictures();
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& d = textureDescriptors[slot];
        if (!(d.flags & MAT_JPEG)) continue;
        // Source 0 is the colour picture and source 3 the alpha picture; the two between are not
        // looked at here.
        for (int i : {0, 3}) {
            if (i == 3 && d.sources[3] == 0) continue;
            SCOPED_TRACE(testing::Message() << "slot " << slot << " picture " << int(d.sources[i]));
            const JpegPicture picture = decode(pictures[d.sources[i]]);
            // Expectations that do not stop the test, so the pixels are still freed after a
            // mismatch. A picture of another size would put its rows in the wrong places, since
            // pixels are copied in sequence.
            EXPECT_EQ(picture.width, slotEdge(d));
            EXPECT_EQ(picture.height, slotEdge(d));
            std::free(picture.pixels);
        }
    }
    // Slot 34 has no alpha picture: fully opaque. Slot 33's alpha is picture 1's green.
    std::vector<uint8_t> texels = assemble(textureDescriptors[34], productionTexelSources());
    // Fatal, so a wrong slot gives one message and not up to 65536.
    for (int k = 0; k < 256 * 256; k++) ASSERT_EQ(texels[k * 4 + 3], 255) << k;
    texels = assemble(textureDescriptors[33], productionTexelSources());
    const JpegPicture mask = decode(pictures[1]);
    for (int k = 0; k < 256 * 256; k++) ASSERT_EQ(texels[k * 4 + 3], mask.pixels[k * 4 + 1]) << k;
    std::free(mask.pixels);
}
