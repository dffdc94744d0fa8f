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

void hsvToRgbBlock(const uint8_t* __restrict hue, const uint8_t* __restrict saturation, const uint8_t* __restrict value,
                   uint8_t* __restrict red, uint8_t* __restrict green, uint8_t* __restrict blue) {
    // hsvToRgb without its grey branch: saturation 0 makes p, q and t equal to value.
    // Every dividend is at least 0, so unsigned arithmetic gives the same quotients.
    for (int k = 0; k < hsvBlock; k++) {
        const uint32_t s = saturation[k], v = value[k];
        const uint32_t h6 = hue[k] * 6u;
        const uint32_t sector = h6 >> 8;
        const uint32_t f = h6 & 255;
        const uint32_t p = (255 - s) * v / 255;
        const uint32_t q = (65025 - f * s) * v / 65025;
        const uint32_t t = (65025 - (255 - f) * s) * v / 65025;
        // Sector:   0  1  2  3  4  5
        // red:      v  q  p  p  t  v
        // green:    t  v  v  q  p  p
        // blue:     p  p  t  v  v  q
        // Chosen by masks (all ones in the sector's lane), not by branches.
        const auto in = [sector](uint32_t n) { return 0u - static_cast<uint32_t>(sector == n); };
        const uint32_t m0 = in(0), m1 = in(1), m2 = in(2), m3 = in(3), m4 = in(4), m5 = in(5);
        red[k] = static_cast<uint8_t>((v & (m0 | m5)) | (q & m1) | (p & (m2 | m3)) | (t & m4));
        green[k] = static_cast<uint8_t>((t & m0) | (v & (m1 | m2)) | (q & m3) | (p & (m4 | m5)));
        blue[k] = static_cast<uint8_t>((p & (m0 | m1)) | (t & m2) | (v & (m3 | m4)) | (q & m5));
    }
}
