// Frame times, frame counts and the lead-in of a capture range, worked by hand.
#include "tools/capture/capture_range.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptureRange, FrameTimesTruncateLikeTheLiveClock) {
    struct Case {
        CaptureRange range;
        int64_t n;
        int32_t time;
    } cases[] = {
        // clang-format off
        {{0, 17376, 60}, 0, 0},       {{0, 17376, 60}, 1, 1},     // 1.66 -> 1
        {{0, 17376, 60}, 2, 3},       {{0, 17376, 60}, 3, 5},     // 3.33 -> 3, 5
        {{0, 17376, 60}, 10425, 17375},                            // the last frame of the production
        {{0, 100, 30}, 1, 3},         {{0, 100, 30}, 2, 6},       // 3.33, 6.66
        {{250, 400, 60}, 0, 250},     {{250, 400, 60}, 4, 256},   // offset by from: 250 + 6.66
        {{0, 100, 1000}, 7, 0},                                    // ten frames share a hundredth
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(frameTime(c.range, c.n), c.time) << "fps " << c.range.fps << " n " << c.n;
}

TEST(CaptureRange, CountsAndLeadIn) {
    struct Case {
        CaptureRange range;
        int64_t count, leadIn;
    } cases[] = {
        // clang-format off
        {{0, 17376, 60}, 10426, 0},  // frame 10425 at 17375 is the last below the end
        {{0, 100, 60}, 60, 0},
        {{0, 101, 60}, 61, 0},       // frame 60 is at 100
        {{0, 100, 30}, 30, 0},
        {{100, 150, 20}, 10, 20},    // frames 0..19 of the run lie below 1 s
        {{5, 10, 60}, 3, 3},         // lead-in times 0, 1, 3; range times 5, 6, 8
        {{4, 10, 60}, 4, 3},         // 4 is no frame time of a run from 0: the lead-in ends at 3
        {{10, 10, 60}, 0, 6},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameCount(c.range), c.count) << c.range.from << ".." << c.range.to << " at " << c.range.fps;
        EXPECT_EQ(leadInFrames(c.range), c.leadIn) << c.range.from << " at " << c.range.fps;
    }
}

}  // namespace
