// A libjpeg source manager that hands the decompressor bytes from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

constexpr size_t memorySourceBufferSize = 65536;  // bytes handed over per fill

struct MemorySource {
    jpeg_source_mgr manager;    // first: the library sees only this part
    JOCTET* inputBuffer;        // memorySourceBufferSize bytes, refilled from sourceData
    boolean startOfFile;        // set by init_source, cleared by every fill
    const uint8_t* sourceData;  // the whole compressed picture
    size_t sourceSize;          // bytes
    size_t readPosition;        // bytes of sourceData handed to the decoder so far
};

// Allocates a MemorySource and its buffer from the decompressor's permanent pool
// (they go away with it), points it at data[0..size) and makes it the source.
// Past the end of the data every fill supplies a fake end-of-image marker (with
// the library's end-of-file warning), so truncated input ends instead of looping;
// input with no bytes at all is the library's "empty input" error.
void attachMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size);
