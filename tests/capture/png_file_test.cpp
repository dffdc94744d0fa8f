// The PNG writer: a 3 by 2 picture read back through zlib and the Sub filter.
#include "tools/capture/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Pixels with a wrap-around in the Sub filter (10 - 200) and a flat run.
const uint8_t picture[2 * 3 * 3] = {
    200, 0, 255, 10,  20,  30,  10, 20, 30,  // top row
    0,   0, 0,   255, 255, 255, 1,  2,  3,   // bottom row
};

TEST(PngFile, ChunksAndPixelsReadBack) {
    const std::vector<uint8_t> png = encodePng(picture, 3, 2);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);

    // IHDR: 13 bytes, 3 x 2, 8 bits, colour type 2 (RGB), deflate, filters, no interlace.
    EXPECT_EQ(be32(png, 8), 13u);
    EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(be32(png, 16), 3u);
    EXPECT_EQ(be32(png, 20), 2u);
    const std::vector<uint8_t> ihdrTail(png.begin() + 24, png.begin() + 29);
    EXPECT_EQ(ihdrTail, (std::vector<uint8_t>{8, 2, 0, 0, 0}));
    EXPECT_EQ(be32(png, 29), 0x1216F14Du);  // CRC of type and data

    // IDAT, then IEND with its fixed CRC closing the file.
    const uint32_t idatSize = be32(png, 33);
    EXPECT_EQ(std::memcmp(png.data() + 37, "IDAT", 4), 0);
    const size_t iend = 41 + idatSize + 4;
    ASSERT_EQ(png.size(), iend + 12);
    EXPECT_EQ(be32(png, iend), 0u);
    EXPECT_EQ(std::memcmp(png.data() + iend + 4, "IEND", 4), 0);
    EXPECT_EQ(be32(png, iend + 8), 0xAE426082u);
    EXPECT_EQ(be32(png, 41 + idatSize), static_cast<uint32_t>(crc32(0, png.data() + 37, idatSize + 4)));

    // Each row: filter byte 1 (Sub), then differences from the pixel to the left.
    uint8_t rows[2 * 10];
    uLongf size = sizeof rows;
    ASSERT_EQ(uncompress(rows, &size, png.data() + 41, idatSize), Z_OK);
    ASSERT_EQ(size, sizeof rows);
    const uint8_t expected[2 * 10] = {
        1, 200, 0, 255, 66,  20,  31,  0, 0, 0,  // 10 - 200 wraps to 66, 30 - 255 to 31
        1, 0,   0, 0,   255, 255, 255, 2, 3, 4,  // 1 - 255 wraps to 2
    };
    EXPECT_EQ(std::memcmp(rows, expected, sizeof rows), 0);
}

}  // namespace
