// PNG files of 8-bit RGB pictures for tests, through libpng: the frame references
// and the pictures a failing frame test leaves for a person to look at. Written by
// the capture's encoder, at its smallest packing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, 3 bytes a pixel
};

// Writes an 8-bit RGB PNG; false (with the reason) when the file cannot be written.
bool writePng(const std::string& path, const RgbImage& image, std::string* reason);
// Reads a PNG as 8-bit RGB (palette, grey and alpha are converted; alpha is dropped);
// false (with the reason) when it is missing or not a PNG.
bool readPng(const std::string& path, RgbImage* image, std::string* reason);
