// Scenes, captures and the glyph atlas on a real headless GL context with the whole
// start-up content built once.
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "shell/window.h"
#include "textures/material.h"
#include "textures/state.h"
#include "timeline/capture.h"
#include "timeline/scenes.h"
#include "timeline/state.h"
#include "timeline/views.h"
#include "script/production_script.h"
#include "timeline/tracks.h"

#include "tests/timeline/content_on_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class SceneDraw : public ContentOnGl {
protected:
    void SetUp() override {
        resizeViewport(640, 480);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }

    static std::array<int, 3> pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    static void clearTo(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static void placeAtRest(int scene) {
        timelineState.views[scene].rig.placeOffsetX = timelineState.views[scene].rig.placeOffsetY = 0;
        timelineState.views[scene].rig.placeDistance = 2.0f;
    }
    static int textureWidth(int slot) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, textureState.textureTable[slot].texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    }
};

TEST_F(SceneDraw, InstancesFollowTheScriptWithExactPhases) {
    const int counts[sceneCount] = {0, 1, 107, 172, 17, 50, 4, 101, 6, 16, 1, 1, 9, 6};
    for (int n = 0; n < sceneCount; n++) {
        EXPECT_EQ(timelineState.sceneInstances[n].count, counts[n]) << "scene " << n + 1;
        if (n > 0) {
            EXPECT_EQ(timelineState.sceneInstances[n].objects,
                      timelineState.sceneInstances[n - 1].objects + counts[n - 1]);
        }
    }
    const SceneObject* scene4 = timelineState.sceneInstances[3].objects;
    EXPECT_EQ(scene4[0].phase, 0.0f);  // a one-object group
    // Group 4 of scene 4: 14 spokes from object 4 on, phases k / 13, the last exactly 1.
    for (int k = 0; k < 14; k++) {
        EXPECT_EQ(scene4[4 + k].indexInGroup, k);
        EXPECT_FLOAT_EQ(scene4[4 + k].phase, k / 13.0f);
    }
    EXPECT_EQ(scene4[4 + 13].phase, 1.0f);
    EXPECT_EQ(scene4[4 + 14].indexInGroup, 0);  // the next group starts again
    EXPECT_EQ(scene4[3].phase, 1.0f);           // the last of the two split panels
    const SceneObject& object = scene4[4];
    EXPECT_EQ(object.mesh, 33);
    EXPECT_EQ(object.flags, DrawList);
    EXPECT_EQ(object.scale[2], 1.0f);
    EXPECT_EQ(object.colour[3], 255);
}

int behaviourCalls = 0;

// Makes the white overlay's object red, moves it in front of the viewer and asks for
// a capture: the pose and colour count in this draw, the flags only from the next.
void moveAndFlag(SceneObject* object, uint32_t, float) {
    behaviourCalls++;
    glLoadIdentity();
    object->position[2] = -1.0f;
    object->colour[1] = object->colour[2] = 0;
    object->flags |= Capture | CaptureEnd;
}

TEST_F(SceneDraw, FlagsAreReadBeforeTheBehaviourAndThePoseAfterIt) {
    SceneObject& overlay = timelineState.sceneInstances[10].objects[0];  // scene 11: mesh 17, DrawArrays
    const SceneObject saved = overlay;
    overlay.behaviour = moveAndFlag;
    placeAtRest(11);
    clearTo(0, 0, 1);
    behaviourCalls = 0;
    drawScene(11, 0.0f, SceneDrawContext{});
    EXPECT_EQ(behaviourCalls, 1);
    EXPECT_FALSE(timelineState.captureOpen);
    EXPECT_EQ(pixel(320, 240), (std::array<int, 3>{255, 0, 0}));  // drawn where the behaviour put it
    overlay = saved;
}

TEST_F(SceneDraw, HiddenViewsAnimateNothing) {
    SceneObject& overlay = timelineState.sceneInstances[10].objects[0];
    const SceneObject saved = overlay;
    overlay.behaviour = moveAndFlag;
    behaviourCalls = 0;
    placeAtRest(11);
    timelineState.views[11].rig.placeOffsetX = 2.0f;  // one view width aside
    drawScene(11, 0.0f, SceneDrawContext{});
    EXPECT_EQ(behaviourCalls, 0);
    overlay = saved;
}

TEST_F(SceneDraw, CaptureClosingObjectChoosesSizeAndSlotThenClearsTheWindow) {
    EXPECT_EQ(captureTarget(Capture | Capture64).slot, 30);
    EXPECT_EQ(captureTarget(Capture | Capture64 | Capture128).size, 64);
    EXPECT_EQ(captureTarget(Capture | Capture128).slot, 7);
    const int slot7Before = textureWidth(7);
    clearTo(1, 0, 0);
    glClearColor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    captureDraw(Capture | Capture128, 0, nullptr);  // opens a 128 square
    EXPECT_TRUE(timelineState.captureOpen);
    captureDraw(Capture | CaptureEnd, 0, nullptr);  // closes it with no size flag: 32 into slot 30
    EXPECT_FALSE(timelineState.captureOpen);
    EXPECT_EQ(textureWidth(30), 32);
    EXPECT_EQ(textureWidth(7), slot7Before);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(pixel(600, 400), (std::array<int, 3>{0, 0, 255}));  // the whole window, not the scissor
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

TEST(AtlasTile, AveragesCoveredPixelsWithCoverageAlpha) {
    std::vector<uint8_t> readback(128 * 128 * 4, 0);
    auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = &readback[(y * 128 + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) set(x, y, 0, 255, 77);  // green background, any blue
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) set(4 + x, y, 200, 100, 0);  // block (1, 0) fully covered
    for (int x = 0; x < 4; x++) {                                // block (0, 1): half covered
        set(x, 4, 10, 20, 30);
        set(x, 5, 11, 20, 31);
    }
    std::vector<uint8_t> tile(32 * 32 * 4, 99);
    reduceTile(readback.data(), tile.data());
    auto at = [&](int bx, int by) {
        const uint8_t* p = &tile[(by * 32 + bx) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(at(1, 0), (std::array<int, 4>{200, 100, 0, 255}));
    EXPECT_EQ(at(0, 1), (std::array<int, 4>{10, 20, 30, 127}));  // 84 / 8 and 244 / 8 truncate
}

// A window too short for the atlas square postpones the pass: start-up leaves it,
// and the first frame in a window big enough bakes it before drawing, leaving glyph
// tiles with coverage in slot 29.
TEST_F(SceneDraw, AtlasWaitsForAWindowItFitsThenBakesOnce) {
    timelineState.glyphAtlasDone = false;
    resizeViewport(640, 150);
    EXPECT_FALSE(bakeGlyphAtlas());
    EXPECT_FALSE(timelineState.glyphAtlasDone);
    resizeViewport(640, 480);
    drawTracks(productionScript, 0.0f);
    EXPECT_TRUE(timelineState.glyphAtlasDone);
    std::vector<uint8_t> atlas(256 * 256 * 4);
    glBindTexture(GL_TEXTURE_2D, textureState.textureTable[29].texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
    // Glyph 1 ('a') lies in the cell at texel (32, 0): some covered, some clear.
    int covered = 0, clear = 0;
    for (int y = 0; y < 32; y++) {
        for (int x = 32; x < 64; x++) {
            const int alpha = atlas[(y * 256 + x) * 4 + 3];
            covered += alpha == 255;
            clear += alpha == 0;
        }
    }
    EXPECT_GT(covered, 50);
    EXPECT_GT(clear, 50);
}

}  // namespace
