// The headless backend's offscreen context behaves like a window's back buffer.
#include "platform/headless/headless.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(HeadlessGl, ClearsAndReadsBack) {
    headlessReset();
    ASSERT_TRUE(headlessOpenGl(640, 480));
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 64);
    EXPECT_EQ(pixel[1], 64);
    EXPECT_EQ(pixel[2], 64);
    headlessCloseGl();
}
