// How far two pictures of one frame are apart: what the two render backends are
// compared by, in the bench that measures them and the test that holds the bound.
#pragma once

#include "tests/support/png_image.h"

struct FrameDifference {
    double mean = 0;             // mean absolute difference over every channel of every pixel, 0..255
    int largest = 0;             // the largest difference of one channel, 0..255
    double shareOff = 0;         // share of pixels with a channel off by more than offBy, 0..1
    int worstX = 0, worstY = 0;  // a pixel where the largest difference is (from the top left)
};

constexpr int offBy = 8;

// a and b of one size.
FrameDifference compareFrames(const RgbImage& a, const RgbImage& b);
