// The headless backend's offscreen context behaves like a window's back buffer.
#include "platform/headless/headless.h"
#include "render/render.h"

#include <gtest/gtest.h>

TEST(HeadlessGl, ClearsAndReadsBack) {
    headlessReset();
    ASSERT_TRUE(headlessOpenGl(640, 480));
    renderClearColour(0.25f, 0.25f, 0.25f, 1.0f);
    renderClear(RenderColourBuffer);
    unsigned char pixel[4] = {};
    renderReadPixels(320, 240, 1, 1, pixel);
    EXPECT_EQ(pixel[0], 64);
    EXPECT_EQ(pixel[1], 64);
    EXPECT_EQ(pixel[2], 64);
    headlessCloseGl();
}
