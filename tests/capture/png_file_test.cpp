// The frames' PNG writer: pictures of awkward shapes come back through libpng's
// reader pixel for pixel at both packings, and equal pictures give equal bytes.
#include "tools/capture/png_file.h"

#include "tests/support/png_image.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Bytes that wrap around in the Sub filter (10 - 200), flat runs and full range.
RgbImage picture(int width, int height) {
    RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i % 7 == 0 ? 200 : i % 5 == 0 ? 10 : i * 37 + i / 11);
    return image;
}

TEST(PngFile, PixelsReadBack) {
    ScratchFolder s;
    const struct { int width, height; } shapes[] = {{1, 1}, {3, 2}, {5, 7}, {641, 3}};
    for (const auto& shape : shapes) {
        for (const PngPacking packing : {PngPacking::Fast, PngPacking::Small}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         (packing == PngPacking::Fast ? " fast" : " small"));
            const RgbImage image = picture(shape.width, shape.height);
            const std::vector<uint8_t> bytes = encodePng(image.pixels.data(), image.width, image.height, packing);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(bytes, encodePng(image.pixels.data(), image.width, image.height, packing));
            std::ofstream(s.path("p.png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            RgbImage back;
            std::string reason;
            ASSERT_TRUE(readPng(s.path("p.png"), &back, &reason)) << reason;
            EXPECT_EQ(back.width, image.width);
            EXPECT_EQ(back.height, image.height);
            EXPECT_TRUE(back.pixels == image.pixels);
        }
    }
}

}  // namespace
