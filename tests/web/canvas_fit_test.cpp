// The canvas's drawing buffer in a page (platform/web/canvas_fit.h): 4:3 to the
// pixel, a buffer pixel per device pixel, within the smallest and largest sizes.
#include "platform/web/canvas_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasFit, LargestFourByThreeBufferOfWholeDevicePixels) {
    const struct {
        double pageWidth, pageHeight, ratio;
        int width, height;
    } cases[] = {
        // clang-format off
        {640, 480, 1,       640, 480},
        {1280, 720, 1,      960, 720},    // wide: as tall as the page
        {800, 1000, 1,      800, 600},    // tall: as wide as the page
        {1280, 720, 2,      1920, 1440},  // a high-density screen: its own pixels
        {1024, 768, 1.5,    1536, 1152},
        {641, 481, 1,       640, 480},    // the buffer stays 4:3 to the pixel
        {1366, 768, 1,      1024, 768},
        {800, 600, 1.25,    1000, 750},
        {1279.9999999, 960, 1, 1280, 960},  // rounding just below a whole pixel keeps it
        {100, 100, 1,       240, 180},    // never below the smallest picture
        {20000, 15000, 1,   4096, 3072},  // nor past the largest
        // clang-format on
    };
    for (const auto& c : cases) {
        const CanvasFit fit = fitCanvas(c.pageWidth, c.pageHeight, c.ratio, 4096, 3072);
        EXPECT_EQ(fit.width, c.width) << c.pageWidth << "x" << c.pageHeight << " at " << c.ratio;
        EXPECT_EQ(fit.height, c.height) << c.pageWidth << "x" << c.pageHeight << " at " << c.ratio;
        if (c.width > 240) {
            EXPECT_DOUBLE_EQ(fit.cssWidth * c.ratio, fit.width);
            EXPECT_DOUBLE_EQ(fit.cssHeight * c.ratio, fit.height);
        }
    }
}

TEST(CanvasFit, TheSmallestBufferIsScaledIntoASmallerPage) {
    const CanvasFit fit = fitCanvas(120, 200, 1, 4096, 3072);
    EXPECT_EQ(fit.width, 240);
    EXPECT_EQ(fit.height, 180);
    EXPECT_DOUBLE_EQ(fit.cssWidth, 120);
    EXPECT_DOUBLE_EQ(fit.cssHeight, 90);
}

}  // namespace
