// The one reader every module byte goes through: a cursor over a byte range
// that never reads outside it. Reads past the end yield zero bytes; seeks are
// limited to 0..size, as the memory file's are.
#pragma once

#include <cstdint>
#include <cstring>

struct ModuleReader {
    const uint8_t* data;
    int64_t size;
    int64_t position;  // 0..size

    int64_t remaining() const { return size - position; }

    void seek(int64_t offset) { position = offset < 0 ? 0 : offset > size ? size : offset; }
    void skip(int64_t count) { seek(position + count); }

    // Copies count bytes; the part past the end is zero-filled.
    void read(void* out, int64_t count) {
        int64_t have = count < remaining() ? count : remaining();
        if (have > 0) std::memcpy(out, data + position, static_cast<size_t>(have));
        if (count > have)
            std::memset(static_cast<uint8_t*>(out) + (have > 0 ? have : 0), 0,
                        static_cast<size_t>(count - (have > 0 ? have : 0)));
        if (have > 0) position += have;
    }
    uint8_t u8() { return position < size ? data[position++] : 0; }
    uint16_t u16() {
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
};
