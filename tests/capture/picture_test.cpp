// Where the 4:3 picture sits in a frame, and how drawn pixels become the frame's,
// worked by hand on small pictures.
#include "tools/capture/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Picture, LayoutKeepsFourByThreeBetweenBars) {
    struct Case {
        int width, height, supersample;
        int pictureWidth, pictureHeight, left, top;
    } cases[] = {
        // clang-format off
        {640,  480,  1, 640,  480,  0,   0},    // the production's own shape: no bars
        {1920, 1080, 2, 1440, 1080, 240, 0},    // wide: bars left and right
        {480,  640,  1, 480,  360,  0,   140},  // tall: bars above and below
        {100,  100,  1, 100,  75,   0,   12},   // 75 rows, 25 of bars: one more below
        {16,   16,   4, 16,   12,   0,   2},
        {50,   37,   1, 49,   37,   0,   0},    // 49.33 columns to the nearest, 1 of bar
        {3200, 2400, 1, 3200, 2400, 0,   0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PictureLayout l = layoutPicture(c.width, c.height, c.supersample);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(l.pictureWidth, c.pictureWidth);
        EXPECT_EQ(l.pictureHeight, c.pictureHeight);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.drawnWidth(), c.pictureWidth * c.supersample);
        EXPECT_EQ(l.drawnHeight(), c.pictureHeight * c.supersample);
    }
}

// A drawn picture of one colour everywhere (RGBA, alpha set to something else).
std::vector<uint8_t> flat(const PictureLayout& l, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(static_cast<size_t>(l.drawnWidth()) * l.drawnHeight() * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 7;
    }
    return rgba;
}

// Every code through every block size: flat areas come out as they went in.
TEST(Picture, FlatAreasPassUnchanged) {
    for (int n = 1; n <= 4; ++n) {
        const PictureLayout l = layoutPicture(4, 3, n);
        for (int v = 0; v < 256; ++v) {
            const std::vector<uint8_t> drawn = flat(l, static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 128);
            std::vector<uint8_t> rgb(4 * 3 * 3, 99);
            composeFrame(l, drawn.data(), rgb.data());
            for (size_t i = 0; i < rgb.size(); i += 3) {
                ASSERT_EQ(rgb[i], v) << "block " << n;
                ASSERT_EQ(rgb[i + 1], 255 - v) << "block " << n;
                ASSERT_EQ(rgb[i + 2], 128) << "block " << n;
            }
        }
    }
}

// Rows come from the bottom up; bars are black whatever the buffer held.
TEST(Picture, RowsFlipAndBarsAreBlack) {
    const PictureLayout l = layoutPicture(6, 3, 1);  // picture 4 x 3 at column 1
    ASSERT_EQ(l.left, 1);
    std::vector<uint8_t> drawn = flat(l, 0, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) drawn[(static_cast<size_t>(y) * 4 + x) * 4] = static_cast<uint8_t>(10 * y + x + 1);
    std::vector<uint8_t> rgb(6 * 3 * 3, 99);
    composeFrame(l, drawn.data(), rgb.data());
    const uint8_t expectedRed[3][6] = {{0, 21, 22, 23, 24, 0}, {0, 11, 12, 13, 14, 0}, {0, 1, 2, 3, 4, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(rgb[(static_cast<size_t>(y) * 6 + x) * 3], expectedRed[y][x]) << x << "," << y;
            if (x == 0 || x == 5) {
                EXPECT_EQ(rgb[(static_cast<size_t>(y) * 6 + x) * 3 + 1], 0) << "bar";
            }
        }
    }
}

// An edge half covered by white keeps half the light: code 188, not the 128 of
// averaged codes; a quarter keeps a quarter (137).
TEST(Picture, BlocksAverageInLinearLight) {
    const PictureLayout l = layoutPicture(4, 3, 2);
    std::vector<uint8_t> drawn = flat(l, 0, 0, 0);
    const auto white = [&](int x, int y) {
        for (int c = 0; c < 3; ++c) drawn[(static_cast<size_t>(y) * l.drawnWidth() + x) * 4 + c] = 255;
    };
    // Top row of the picture = drawn rows 4 and 5 (from the bottom).
    white(0, 4);
    white(0, 5);  // pixel (0, 0): half
    white(2, 5);  // pixel (1, 0): a quarter
    std::vector<uint8_t> rgb(4 * 3 * 3);
    composeFrame(l, drawn.data(), rgb.data());
    EXPECT_EQ(rgb[0], 188);
    EXPECT_EQ(rgb[3], 137);
    EXPECT_EQ(rgb[6], 0);
    EXPECT_EQ(rgb[4 * 3], 0);  // the row below
}

}  // namespace
