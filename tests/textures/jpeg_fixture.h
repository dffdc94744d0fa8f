// Tiny JPEG pictures compressed by the real library, for decoding tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct JpegFixtureOptions {
    int components = 3;           // 3: RGB in, YCbCr stored; 1: greyscale
    int quality = 100;
    bool subsampled = false;      // false: every component 1x1 (as the embedded pictures)
    int appMarkerBytes = 0;       // when > 0, two APP5 markers of this many bytes each (<= 65533)
};

// Pixel (x, y) -> {r, g, b} (greyscale uses r).
using FixturePixel = std::function<std::vector<uint8_t>(int x, int y)>;

std::vector<uint8_t> compressJpeg(int width, int height, const FixturePixel& pixel,
                                  const JpegFixtureOptions& options = {});
