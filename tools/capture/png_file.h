// PNG files of 8-bit RGB pictures through libpng: the capture's frames, and the
// tests' reference pictures. The bytes depend on the pixels and the packing alone
// (no time or text chunks), so equal frames give byte-identical files.
#pragma once

#include <cstdint>
#include <vector>

enum class PngPacking {
    Fast,   // the Sub filter on every row and a low zlib level: a whole run is ten thousand frames
    Small,  // every filter tried per row and zlib's best level: pictures kept in the repository
};

// Encodes width x height RGB pixels, rows from top to bottom, 3 bytes a pixel;
// empty when libpng fails (out of memory).
std::vector<uint8_t> encodePng(const uint8_t* rgb, int width, int height, PngPacking packing);
