#include "textures/hsv.h"

Rgb hsvToRgb(int hue, int saturation, int value) {
    const auto byte = [](int v) { return static_cast<uint8_t>(v); };
    if (saturation == 0) return {byte(value), byte(value), byte(value)};
    const int h6 = hue * 6;           // 0..1530
    const int sector = h6 >> 8;       // 0..5
    const int f = h6 - 256 * sector;  // position inside the sector, 0..255
    const int p = (255 - saturation) * value / 255;
    const int q = (65025 - f * saturation) * value / 65025;  // 65025 = 255 * 255
    const int t = (65025 - (255 - f) * saturation) * value / 65025;
    switch (sector) {
        case 0: return {byte(value), byte(t), byte(p)};
        case 1: return {byte(q), byte(value), byte(p)};
        case 2: return {byte(p), byte(value), byte(t)};
        case 3: return {byte(p), byte(q), byte(value)};
        case 4: return {byte(t), byte(p), byte(value)};
        default: return {byte(value), byte(p), byte(q)};
    }
}
