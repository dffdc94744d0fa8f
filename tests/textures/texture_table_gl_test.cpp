// The texture table and materials on a real (headless) GL context.
#include "platform/headless/headless.h"
#include "tests/support/jpeg_encode.h"
#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/state.h"
#include "textures/texel_assembly.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The draw state a material is answerable for, compared as a whole, so a flag that disturbs a
// neighbouring setting fails as surely as one that misses its own.
struct MaterialState {
    GLint texture, depthWriteMask, depthFunc, blendSource, blendDestination;
    GLboolean generateS, generateT;
    bool operator==(const MaterialState& o) const {
        return texture == o.texture && depthWriteMask == o.depthWriteMask && depthFunc == o.depthFunc &&
               blendSource == o.blendSource && blendDestination == o.blendDestination && generateS == o.generateS &&
               generateT == o.generateT;
    }
};

// Needs a current GL context. The boolean depth mask is read through glGetIntegerv, which converts
// it to 1 or 0 and so lets it compare equal to GL_TRUE or GL_FALSE.
MaterialState readMaterialState() {
    MaterialState s = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &s.depthWriteMask);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    s.generateS = glIsEnabled(GL_TEXTURE_GEN_S);
    s.generateT = glIsEnabled(GL_TEXTURE_GEN_T);
    return s;
}

// Opens a fresh 64 x 64 context for each test and makes two texture names, so a test can bind one
// and watch a material switch to the other. If the context cannot be opened the body is skipped,
// but TearDown still runs.
class MaterialGl : public testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(64, 64));
        glGenTextures(2, names);
    }
    void TearDown() override { headlessCloseGl(); }
    GLuint names[2] = {};
};

}  // namespace

TEST_F(MaterialGl, EachFlagSetsItsPieceOfState) {
    struct Case {
        uint32_t flags;
        MaterialState expected;  // texture filled in below
    };
    // Each row is the complete state after applying the flags, not just the part they change. With
    // both blend flags set the additive one wins, giving GL_SRC_ALPHA and GL_ONE, and the last row
    // expects all four effects at once.
    const Case cases[] = {
        {0, {0, GL_TRUE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_FALSE}},
        {MAT_NO_DEPTH_WRITE, {0, GL_FALSE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_FALSE}},
        {MAT_DEPTH_ALWAYS, {0, GL_TRUE, GL_ALWAYS, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_FALSE}},
        {MAT_SPHERE_MAP, {0, GL_TRUE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_TRUE, GL_TRUE}},
        {MAT_ADDITIVE, {0, GL_TRUE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE, GL_FALSE, GL_FALSE}},
        {MAT_DARKEN, {0, GL_TRUE, GL_LEQUAL, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_FALSE}},
        {MAT_ADDITIVE | MAT_DARKEN, {0, GL_TRUE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE, GL_FALSE, GL_FALSE}},
        // Build-only flags leave the draw state at its defaults.
        {MAT_RGB | MAT_CLAMP | MAT_NEAREST | MAT_NEXT_PASS | MAT_JPEG,
         {0, GL_TRUE, GL_LEQUAL, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_FALSE}},
        {0x01C6, {0, GL_FALSE, GL_ALWAYS, GL_SRC_ALPHA, GL_ONE, GL_TRUE, GL_TRUE}},  // slots 21 and 31
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        // Start from the opposite of every expectation, so each piece must be set.
        glDepthMask(c.expected.depthWriteMask ? GL_FALSE : GL_TRUE);
        glDepthFunc(c.expected.depthFunc == GL_ALWAYS ? GL_LEQUAL : GL_ALWAYS);
        if (c.expected.generateS) {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        } else {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        }
        // No row expects GL_ONE as source or GL_ZERO as destination, so this pair is wrong for
        // every case and both factors have to be set.
        glBlendFunc(GL_ONE, GL_ZERO);
        // The names alternate from case to case and the other one is bound first, so the binding
        // must change too: case 0 applies names[0] while names[1] is bound.
        const GLuint name = names[i++ % 2];
        glBindTexture(GL_TEXTURE_2D, name == names[0] ? names[1] : names[0]);

        const Material material = {name, c.flags};
        applyMaterial(&material);
        // The names exist only at run time, so the table holds 0 and the texture is filled into a
        // copy.
        MaterialState expected = c.expected;
        expected.texture = static_cast<GLint>(name);
        EXPECT_TRUE(readMaterialState() == expected);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(MaterialGl, NoMaterialChangesNothing) {
    glBindTexture(GL_TEXTURE_2D, names[1]);
    glDepthMask(GL_FALSE);
    // GL_GREATER, S generated without T, and this blend pair appear in no row of the flag test, so
    // a call that set up even the default material would be noticed.
    glDepthFunc(GL_GREATER);
    glEnable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    const MaterialState before = readMaterialState();
    applyMaterial(nullptr);
    EXPECT_TRUE(readMaterialState() == before);
}

namespace {

// Pictures of the slots' sizes, made by the library's compressor.
struct FixturePictures {
    // Owns the compressed bytes that assets points into. The default copy of this struct would
    // leave the copy's assets pointing at the original's vectors, so it is used in place.
    std::vector<uint8_t> bytes[pictureCount];
    EmbeddedAsset assets[pictureCount];
    FixturePictures() {
        // The edges must match the slots that use each picture: pixels are copied in sequence, and
        // a picture smaller than its slot leaves the remainder zero.
        const int edges[pictureCount] = {256, 256, 256, 32, 64, 256, 256};
        for (int n = 0; n < pictureCount; n++) {
            bytes[n] = encodeJpeg(edges[n], edges[n],
                                  [n](int x, int y) {
                                      // Adding n * 30 makes the pictures differ, so one used in
                                      // place of another is noticed. The cast wraps values above
                                      // 255: for n = 6 and x = 200, 380 becomes 124.
                                      return std::vector<uint8_t>{static_cast<uint8_t>(x + n * 30),
                                                                  static_cast<uint8_t>(y * 2 + n),
                                                                  static_cast<uint8_t>(x ^ y)};
                                  },
                                  {3, 90});
            // Taken only after bytes[n] has its final content, since assigning to the vector later
            // could move the data away from this pointer.
            assets[n] = {bytes[n].data(), static_cast<uint32_t>(bytes[n].size())};
        }
    }
};

}  // namespace

TEST_F(MaterialGl, BuildCreatesAndUploadsAll42Slots) {
    buildChannels();
    // Static, so the compression runs once and the bytes stay alive for as long as the sources
    // below can point at them.
    static FixturePictures pictures;
    const TexelSources sources = {channelTexels, pictures.assets};
    buildTextureTableFrom(textureDescriptors, sources);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A set drops duplicates, so reaching 42 names at the end proves that no two slots share a
    // texture.
    std::set<uint32_t> names;
    std::vector<uint8_t> expected(256 * 256 * 4), uploaded(256 * 256 * 4);
    for (int slot = 0; slot < textureSlotCount; slot++) {
        SCOPED_TRACE(slot);
        const TextureDescriptor& d = textureDescriptors[slot];
        const Material& m = textureState.textureTable[slot];
        EXPECT_NE(m.texture, 0u);
        // glIsTexture is true only for a name that has been bound at least once, so a name merely
        // generated does not pass.
        EXPECT_TRUE(glIsTexture(m.texture));
        names.insert(m.texture);
        EXPECT_EQ(m.flags, d.flags);

        // The level and parameter queries and glGetTexImage below all read whichever texture is
        // bound here.
        glBindTexture(GL_TEXTURE_2D, m.texture);
        GLint width = 0, height = 0, format = 0, wrapS = 0, wrapT = 0, magnify = 0, minify = 0, mode = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnify);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minify);
        // The environment mode belongs to the texture unit, not to the bound texture, so this
        // reads the same setting in each round.
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(width, slotEdge(d));
        EXPECT_EQ(height, slotEdge(d));
        EXPECT_EQ(format, GL_RGBA);
        const GLint wrap = (d.flags & MAT_CLAMP) ? GL_CLAMP : GL_REPEAT;
        const GLint filter = (d.flags & MAT_NEAREST) ? GL_NEAREST : GL_LINEAR;
        EXPECT_EQ(wrapS, wrap);
        EXPECT_EQ(wrapT, wrap);
        EXPECT_EQ(magnify, filter);
        EXPECT_EQ(minify, filter);
        EXPECT_EQ(mode, GL_MODULATE);

        // The texels read back are the assembled ones, byte for byte.
        const size_t size = static_cast<size_t>(slotEdge(d) * slotEdge(d) * 4);
        // Assembled again from the very sources the build used. Both buffers are shared by all
        // slots and may hold leftovers of a larger one, so only the first size bytes count: 16384
        // for an edge of 64.
        assembleTexels(d, sources, expected.data());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<long>(size), uploaded.begin()));
    }
    EXPECT_EQ(names.size(), 42u);
    // Slot 34: a picture without an alpha picture is fully opaque.
    assembleTexels(textureDescriptors[34], sources, expected.data());
    for (int k = 0; k < 256 * 256; k++) ASSERT_EQ(expected[k * 4 + 3], 255) << k;
}

// The table reports it and leaves the policy to its caller (the shell's status 3).
TEST(TextureTable, NoTextureNameStopsTheBuildAndSaysSo) {
    headlessReset();  // no GL context: no name can be created
    buildChannels();
    static FixturePictures pictures;
    // The table is global and may still hold names from a test run earlier in the same process;
    // without clearing the slot, the checks for 0 below would see those.
    textureState.textureTable[0] = {};
    EXPECT_FALSE(buildTextureTableFrom(textureDescriptors, {channelTexels, pictures.assets}));
    EXPECT_EQ(textureState.textureTable[0].texture, 0u);
    EXPECT_EQ(textureState.textureTable[0].flags, 0u) << "the failing slot is left unmade";
}

TEST_F(MaterialGl, ProductionBuildUploadsEverySlotFromTheEmbeddedPictures) {
    buildChannels();
    // This entry point is given no sources, so the comparison below has to use
    // productionTexelSources, the sources the table is expected to be built from.
    buildTextureTable(textureDescriptors);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<uint8_t> expected(256 * 256 * 4), uploaded(256 * 256 * 4);
    // A sample is enough here: BuildCreatesAndUploadsAll42Slots walks the whole table, and this
    // test adds the embedded pictures.
    for (int slot : {0, 29, 30, 33, 36, 37, 38, 41}) {
        SCOPED_TRACE(slot);
        const TextureDescriptor& d = textureDescriptors[slot];
        glBindTexture(GL_TEXTURE_2D, textureState.textureTable[slot].texture);
        assembleTexels(d, productionTexelSources(), expected.data());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        // Limits the comparison to this slot's own bytes, as the buffers may still hold the tail
        // of a larger slot from an earlier round.
        const long size = slotEdge(d) * slotEdge(d) * 4;
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + size, uploaded.begin()));
    }
}
