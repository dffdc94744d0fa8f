// Decoding one embedded JPEG picture from memory into RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>

struct JpegPicture {
    uint8_t* pixels;  // width * height * 4 bytes, rows top first, R G B A with A = 255; free() it
    int32_t width;    // pixels
    int32_t height;   // pixels
};

// Decodes data[0..size) with the library's default parameters (RGB output, full
// scale, no quantisation) and fills out. A corrupt picture ends the process through
// the library's standard error exit (message on stderr, status 1); warnings are
// ignored, and a truncated picture decodes with the library's fill for missing data.
// Greyscale pictures come out grey (R = G = B). No pixel memory: status 1.
void decodeJpegPicture(const uint8_t* data, size_t size, JpegPicture* out);
