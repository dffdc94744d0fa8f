// View placement, scissor boxes and frusta as arithmetic, without a context.
#include "timeline/state.h"
#include "timeline/views.h"
#include "script/production_script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes the three placement fields before placeSceneView, which turns them into the visible flag,
// clip rect and frame rect the tests read. The result refers to the scene's one shared view, so
// placing the same scene again overwrites what an earlier reference shows.
View& placed(int scene, float offsetX, float offsetY, float distance) {
    View& view = sceneView(scene);
    view.rig.placeOffsetX = offsetX;
    view.rig.placeOffsetY = offsetY;
    view.rig.placeDistance = distance;
    placeSceneView(&view);
    return view;
}

TEST(Views, AtRestEverySceneFillsTheWindow) {
    createViews(productionScript);
    // Starts at 1 because scene 0 stands for a gap in a track, which draws nothing.
    for (int n = 1; n < viewCount; n++) {
        const View& view = placed(n, 0, 0, 2.0f);
        ScissorBox box{};
        ASSERT_TRUE(view.visible);
        ASSERT_TRUE(scissorBox(view.clipRect, 640, 480, &box));
        EXPECT_EQ(box.x, 0);
        EXPECT_EQ(box.y, 0);
        EXPECT_EQ(box.width, 640);
        EXPECT_EQ(box.height, 480);
        // (640 - 512) / 2 = 64 pixels are left on either side: 64 / 640 = 0.1 and 576 / 640 = 0.9.
        EXPECT_FLOAT_EQ(view.frameRect.x0, 0.1f);  // the square frustum on the middle 512 pixels
        EXPECT_FLOAT_EQ(view.frameRect.x1, 0.9f);
    }
}

TEST(Views, PushedOutIsHiddenHalfOutIsCutNotSqueezed) {
    createViews(productionScript);
    // At distance 2 an offset of 2 shifts the view by a whole window, leaving nothing inside; the
    // offset of 1 below shifts it by half, 320 of 640 pixels.
    EXPECT_FALSE(placed(3, 2.0f, 0, 2.0f).visible);
    EXPECT_FALSE(placed(3, 0, -2.0f, 2.0f).visible);
    const Frustum rest = viewFrustum(placed(4, 0, 0, 2.0f).frameRect, 0.1f, 10000.0f, 1.0f);
    const View& half = placed(3, 1.0f, 0, 2.0f);
    ASSERT_TRUE(half.visible);
    ScissorBox box{};
    ASSERT_TRUE(scissorBox(half.clipRect, 640, 480, &box));
    EXPECT_EQ(box.x, 320);
    EXPECT_EQ(box.width, 320);
    EXPECT_EQ(box.height, 480);
    const Frustum cut = viewFrustum(half.frameRect, 0.1f, 10000.0f, 1.0f);
    // The width stays 0.25 while the centre moves from 0 to -0.125, half a width, matching the
    // half-window shift.
    EXPECT_FLOAT_EQ(cut.left, -0.25f);
    EXPECT_FLOAT_EQ(cut.right, 0.0f);
    EXPECT_FLOAT_EQ(cut.right - cut.left, rest.right - rest.left);  // same proportions, shifted
    EXPECT_FLOAT_EQ(cut.top - cut.bottom, rest.top - rest.bottom);
}

TEST(Views, FrustumAtRestAndZeroSizedFrames) {
    const Frustum rest = viewFrustum(Rect{0.1f, 0, 0.9f, 1}, 0.1f, 10000.0f, 2.0f);
    EXPECT_FLOAT_EQ(rest.left, -0.125f);
    EXPECT_FLOAT_EQ(rest.right, 0.125f);
    EXPECT_FLOAT_EQ(rest.bottom, -0.1f);
    EXPECT_FLOAT_EQ(rest.top, 0.1f);
    // The sides stay put while the near plane moves from 0.1 to 0.2, so the half-angle's tangent
    // drops from 0.125 / 0.1 to 0.125 / 0.2, which magnifies the picture.
    EXPECT_FLOAT_EQ(rest.nearPlane, 0.2f);  // near distance times the zoom
    EXPECT_FLOAT_EQ(rest.farPlane, 10000.0f);
    // No width, no height and a near distance of 0: the near plane is held at 0.00001 because
    // glFrustum rejects zero.
    const Frustum flat = viewFrustum(Rect{0.5f, 0.5f, 0.5f, 0.5f}, 0.0f, 10.0f, 1.0f);
    for (float v : {flat.left, flat.right, flat.bottom, flat.top, flat.nearPlane}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(flat.nearPlane, 0.00001f);
}

TEST(Views, ScissorBoxesFollowTheWindowAndFlipY) {
    struct {
        Rect rect;
        int width, height;
        bool drawn;
        ScissorBox box;
    } cases[] = {
        // clang-format off
        {{0, 0, 1, 1}, 320, 200, true, {0, 0, 320, 200}},        // after a resize
        {{0, 0, 1, 0.5f}, 640, 480, true, {0, 240, 640, 240}},   // top half: GL y grows upwards
        {{1, 1, 0, 0}, 640, 480, true, {0, 0, 640, 480}},        // corners given the wrong way round
        {{0.5f, 0, 0.5f, 1}, 640, 480, false, {}},               // zero width
        {{1.0f, 0, 2.0f, 1}, 640, 480, false, {}},               // right of the window
        {{0, -1.0f, 1, 0}, 640, 480, false, {}},                 // above the window
        // clang-format on
    };
    for (const auto& c : cases) {
        // Filled with -1 so that an expected 0 passes only if scissorBox wrote it.
        ScissorBox box{-1, -1, -1, -1};
        ASSERT_EQ(scissorBox(c.rect, c.width, c.height, &box), c.drawn);
        if (!c.drawn) continue;
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

TEST(Views, TheAtlasSquareMustFitTheWindow) {
    EXPECT_TRUE(glyphAtlasFits(640, 480));
    // An exact fit counts; one column less, 127, does not.
    EXPECT_TRUE(glyphAtlasFits(128, 176));
    EXPECT_FALSE(glyphAtlasFits(640, 150));  // taller than 128 but the square reaches 176
    EXPECT_FALSE(glyphAtlasFits(127, 480));
}

}  // namespace
