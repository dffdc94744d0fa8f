// The text pages on a real headless GL context with the whole start-up content:
// the glow copy switches slot 29 to additive for its one draw and restores it.
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "textures/material.h"
#include "textures/state.h"
#include "text/text_pages.h"
#include "behaviours/catalogue.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class TextPagesGl : public testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl());
        buildContent(ContentOptions{});
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { headlessCloseGl(); }

    static GLint blendDestination() {
        GLint destination = 0;
        glGetIntegerv(GL_BLEND_DST, &destination);
        return destination;
    }
    static GLint stackDepth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
};

}  // namespace

TEST_F(TextPagesGl, GlowDrawsAdditivelyAndRestoresTheAtlasFlags) {
    ASSERT_EQ(geometryState.meshStore[firstGlyphQuadMesh].material, &textureState.textureTable[29]);
    ASSERT_EQ(textureState.textureTable[29].flags, 0x0150u);
    // "ab" 16 hundredths into the sweep: both glyphs glow, b last, so the last draw
    // of the page is b's glow copy.
    renderTextPage("ab", 10, 416, 400, 200, 1200, 0, 0, -2, 0x80);
    EXPECT_EQ(blendDestination(), GL_ONE);
    EXPECT_EQ(textureState.textureTable[29].flags, 0x0150u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Without the sweep the last draw is b's own list, blended normally.
    renderTextPage("ab", 10, 416, 400, 200, 1200, 0, 0, -2, 0x00);
    EXPECT_EQ(blendDestination(), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(textureState.textureTable[29].flags, 0x0150u);
}

TEST_F(TextPagesGl, BehaviourLeavesTheStackAndTheAtlasAsItFoundThem) {
    const GLint depth = stackDepth();
    // Page 1 in its sweep, then pages 4 and 5 together.
    for (float t : {4760.0f, 15220.0f}) {
        TextPages(nullptr, 0, t);
        EXPECT_EQ(stackDepth(), depth) << "t " << t;
        EXPECT_EQ(textureState.textureTable[29].flags, 0x0150u) << "t " << t;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "t " << t;
    }
}
