// How the limits a GL reports make the largest drawing: the smallest of them, where
// an edge of 0 (a GL without framebuffer objects, which real Mesa never is) is none.
#include "render/draw_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawLimits, TheSmallestLimitReportedBoundsEachSide) {
    const struct {
        int viewport[2], texture, renderbuffer;
        int width, height;
    } cases[] = {
        {{16384, 16384}, 16384, 16384, 16384, 16384},  // Mesa's llvmpipe
        {{16384, 8192}, 16384, 16384, 16384, 8192},    // a wide viewport limit keeps its shape
        {{16384, 16384}, 8192, 16384, 8192, 8192},     // the texture edge cuts both sides
        {{16384, 16384}, 16384, 4096, 4096, 4096},     // so does the renderbuffer's
        {{8192, 8192}, 4096, 0, 4096, 4096},           // no renderbuffer limit reported
        {{8192, 8192}, 0, 0, 8192, 8192},              // none but the viewport's
    };
    for (const auto& c : cases) {
        const RenderLimits limits = smallestDrawLimits(c.viewport[0], c.viewport[1], c.texture, c.renderbuffer);
        EXPECT_EQ(limits.width, c.width) << c.viewport[0] << " " << c.texture << " " << c.renderbuffer;
        EXPECT_EQ(limits.height, c.height) << c.viewport[1] << " " << c.texture << " " << c.renderbuffer;
    }
}

}  // namespace
