// Tiny JPEG pictures compressed by the real library, for the decoder's and the probe's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct JpegEncodeOptions {
    int components = 3;  // 3: RGB in, YCbCr stored; 1: greyscale
    int quality = 100;   // 1..100, baseline quantisation tables
    bool subsampled =
        false;  // true: luma 2x2 against chroma 1x1; false: every component 1x1 (as the embedded pictures)
    bool progressive = false;  // true: the library's simple progressive scan script; false: one baseline scan
    int appMarkerBytes = 0;    // when > 0, two APP5 markers of this many bytes each (<= 65533)
};

// Pixel (x, y) -> {r, g, b} (greyscale uses r).
using JpegPixel = std::function<std::vector<uint8_t>(int x, int y)>;

// The complete JPEG file of a width x height picture, pixels asked row by row from the top.
std::vector<uint8_t> encodeJpeg(int width, int height, const JpegPixel& pixel, const JpegEncodeOptions& options = {});
