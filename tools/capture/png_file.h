// A small PNG writer: 8-bit RGB, no interlace, one IDAT. The bytes depend on the
// pixels alone (fixed filter, fixed compression level, no time or text chunks),
// so equal frames give byte-identical files.
#pragma once

#include <cstdint>
#include <vector>

// Encodes width x height RGB pixels, rows from top to bottom, 3 bytes a pixel.
std::vector<uint8_t> encodePng(const uint8_t* rgb, int width, int height);
