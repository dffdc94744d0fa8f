#include "tools/capture/png_file.h"

#include <zlib.h>

namespace {

void put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// Length, type, data, then the CRC of type and data.
void chunk(std::vector<uint8_t>* out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + size);
    const uLong crc = crc32(0L, out->data() + typeAt, static_cast<uInt>(size + 4));
    put32(out, static_cast<uint32_t>(crc));
}

// A fast level: a whole production is ten thousand frames, and the bytes only need to be stable.
constexpr int compressionLevel = 3;

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* rgb, int width, int height) {
    // Every row uses the Sub filter (type 1): each byte minus the same channel of
    // the pixel to its left, which flattens the production's smooth shading.
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> filtered((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + stride * static_cast<size_t>(y);
        uint8_t* out = filtered.data() + (stride + 1) * static_cast<size_t>(y);
        out[0] = 1;
        for (size_t i = 0; i < stride; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - (i >= 3 ? row[i - 3] : 0));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), compressionLevel);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(&header, static_cast<uint32_t>(width));
    put32(&header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    chunk(&png, "IHDR", header.data(), header.size());
    chunk(&png, "IDAT", packed.data(), packedSize);
    chunk(&png, "IEND", nullptr, 0);
    return png;
}
