#include "tools/capture/picture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// sRGB codes to linear light in 16 bits, and back through a table indexed by the
// 16-bit value: each code maps back to itself, so flat areas pass unchanged.
struct LightTables {
    uint16_t linear[256];
    std::vector<uint8_t> code;

    LightTables() : code(65536) {
        const auto toLinear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        for (int v = 0; v < 256; ++v) linear[v] = static_cast<uint16_t>(std::lround(65535.0 * toLinear(v / 255.0)));
        // The boundary between codes v and v + 1 is the midpoint of their linear values.
        int v = 0;
        for (int l = 0; l < 65536; ++l) {
            while (v < 255 && 2 * l >= linear[v] + linear[v + 1]) ++v;
            code[static_cast<size_t>(l)] = static_cast<uint8_t>(v);
        }
    }
};

const LightTables& lightTables() {
    static const LightTables tables;
    return tables;
}

}  // namespace

PictureLayout layoutPicture(int width, int height, int supersample) {
    PictureLayout layout;
    layout.width = width;
    layout.height = height;
    layout.supersample = supersample;
    if (width * 3 >= height * 4) {  // wider than 4:3: bars left and right
        layout.pictureHeight = height;
        layout.pictureWidth = (height * 8 + 3) / 6;
    } else {  // taller: bars above and below
        layout.pictureWidth = width;
        layout.pictureHeight = (width * 6 + 4) / 8;
    }
    layout.left = (width - layout.pictureWidth) / 2;
    layout.top = (height - layout.pictureHeight) / 2;
    return layout;
}

void composeFrame(const PictureLayout& layout, const uint8_t* drawnRgba, uint8_t* rgb) {
    const size_t frameStride = static_cast<size_t>(layout.width) * 3;
    if (layout.pictureWidth != layout.width || layout.pictureHeight != layout.height)
        std::memset(rgb, 0, frameStride * static_cast<size_t>(layout.height));
    const int n = layout.supersample, drawnWidth = layout.drawnWidth(), drawnHeight = layout.drawnHeight();
    const LightTables* tables = n > 1 ? &lightTables() : nullptr;
    const uint32_t blockArea = static_cast<uint32_t>(n * n);
    for (int y = 0; y < layout.pictureHeight; ++y) {
        uint8_t* to = rgb + static_cast<size_t>(layout.top + y) * frameStride + static_cast<size_t>(layout.left) * 3;
        // Picture row y (from the top) is drawn rows (drawnHeight - n * (y + 1)) up to n more, from the bottom.
        const size_t firstRow = static_cast<size_t>(drawnHeight - n * (y + 1));
        if (n == 1) {
            const uint8_t* from = drawnRgba + firstRow * static_cast<size_t>(drawnWidth) * 4;
            for (int x = 0; x < layout.pictureWidth; ++x) {
                to[3 * x] = from[4 * x];
                to[3 * x + 1] = from[4 * x + 1];
                to[3 * x + 2] = from[4 * x + 2];
            }
            continue;
        }
        for (int x = 0; x < layout.pictureWidth; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < n; ++dy) {
                const uint8_t* from =
                    drawnRgba + ((firstRow + static_cast<size_t>(dy)) * drawnWidth + static_cast<size_t>(x) * n) * 4;
                for (int dx = 0; dx < n; ++dx)
                    for (int c = 0; c < 3; ++c) sum[c] += tables->linear[from[4 * dx + c]];
            }
            for (int c = 0; c < 3; ++c) to[3 * x + c] = tables->code[(sum[c] + blockArea / 2) / blockArea];
        }
    }
}
