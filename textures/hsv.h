// Integer HSV to RGB, as the textures and the sparks colour themselves.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t red, green, blue;
};

// Hue, saturation and value 0..255 (hue 0 red, 85 green, 170 blue) to red,
// green, blue 0..255; saturation 0 gives grey (v, v, v). Integer arithmetic only.
Rgb hsvToRgb(int hue, int saturation, int value);

// hsvToRgb over hsvBlock entries at once: the same bytes, written to red, green and
// blue. Branch-free, so that the compiler can take several texels per instruction.
constexpr int hsvBlock = 256;
void hsvToRgbBlock(const uint8_t* hue, const uint8_t* saturation, const uint8_t* value, uint8_t* red, uint8_t* green,
                   uint8_t* blue);
