/*
 * Moves RGB pictures to and from PNG files. Writing encodes the whole picture in memory first, so
 * a failed encoding leaves the file untouched; reading lets libpng convert other formats row by
 * row. Both report failure through the reason string, which is left alone on success.
 */
#include "tests/support/png_image.h"

#include "tools/capture/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool writePng(const std::string& path, const RgbImage& image, std::string* reason) {
    const std::vector<uint8_t> bytes = encodePng(image.pixels.data(), image.width, image.height, PngPacking::Small);
    if (bytes.empty()) {
        *reason = "libpng could not encode " + path;
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    // The flush brings out write errors, such as a full disk, that the closer would drop.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        *reason = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, RgbImage* image, std::string* reason) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *reason = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Any libpng error in the calls below jumps back to this test, which then frees both
    // structures. The picture may be partly filled by then.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *reason = path + " is not a PNG libpng can read";
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Applies the conversions above to the info, so that each row read is exactly width * 3 bytes.
    png_read_update_info(png, info);
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    image->pixels.assign(static_cast<size_t>(image->width) * image->height * 3, 0);
    for (int y = 0; y < image->height; ++y)
        png_read_row(png, image->pixels.data() + static_cast<size_t>(y) * image->width * 3, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
