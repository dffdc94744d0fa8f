/*
 * Makes one pass over both pictures, taking each pixel's largest channel difference to find the
 * worst pixel and count those beyond offBy.
 */
#include "tests/support/frame_difference.h"

#include <algorithm>
#include <cstdlib>

FrameDifference compareFrames(const RgbImage& a, const RgbImage& b) {
    FrameDifference d;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    if (pixels == 0 || a.pixels.size() != b.pixels.size()) return d;
    long long sum = 0, off = 0;
    for (size_t p = 0; p < pixels; p++) {
        int pixelLargest = 0;
        for (int c = 0; c < 3; c++) {
            const int e = std::abs(int(a.pixels[p * 3 + c]) - int(b.pixels[p * 3 + c]));
            sum += e;
            pixelLargest = std::max(pixelLargest, e);
        }
        if (pixelLargest > offBy) off++;
        // Strictly greater, so among equal differences the first pixel in row order is kept.
        if (pixelLargest > d.largest) {
            d.largest = pixelLargest;
            // At width 640, p = 1283 gives x 3, y 2.
            d.worstX = static_cast<int>(p % a.width);
            d.worstY = static_cast<int>(p / a.width);
        }
    }
    d.mean = static_cast<double>(sum) / (pixels * 3.0);
    d.shareOff = static_cast<double>(off) / pixels;
    return d;
}
