/*
 * Feeds libjpeg from a byte array through the callbacks of its source manager. attachMemorySource
 * installs them after the decompressor is created and before the header is read; from then on the
 * library calls back whenever its buffer runs empty. Each fill copies the next piece into
 * inputBuffer, with readPosition marking how far the data has been used.
 */
#include "textures/jpeg_memory_source.h"

#include <jerror.h>

#include <cstring>

namespace {

// The cast holds only while manager is the first member of MemorySource.
MemorySource* sourceOf(j_decompress_ptr decompressor) { return reinterpret_cast<MemorySource*>(decompressor->src); }

void initSource(j_decompress_ptr decompressor) {
    MemorySource* source = sourceOf(decompressor);
    source->readPosition = 0;
    source->startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr decompressor) {
    MemorySource* source = sourceOf(decompressor);
    // A picture of 70000 bytes arrives as one fill of 65536 and one of 4464.
    size_t n = source->sourceSize - source->readPosition;
    if (n > memorySourceBufferSize) n = memorySourceBufferSize;
    if (n > 0) {
        std::memcpy(source->inputBuffer, source->sourceData + source->readPosition, n);
        source->readPosition += n;
    } else {
        // The data is used up. Reporting zero bytes as success would make the
        // library read past the buffer, so end the image the way a complete file would.
        if (source->startOfFile) ERREXIT(decompressor, JERR_INPUT_EMPTY);
        WARNMS(decompressor, JWRN_JPEG_EOF);
        source->inputBuffer[0] = 0xFF;
        source->inputBuffer[1] = JPEG_EOI;
        // The two bytes form an end-of-image marker, which lets the decoder finish normally.
        n = 2;
    }
    source->startOfFile = FALSE;
    source->manager.next_input_byte = source->inputBuffer;
    source->manager.bytes_in_buffer = n;
    return TRUE;
}

void skipInputData(j_decompress_ptr decompressor, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* manager = decompressor->src;
    // Every fill supplies at least two bytes, so the count runs down.
    while (count > static_cast<long>(manager->bytes_in_buffer)) {
        // Each fill resets the read pointer, so only the count needs adjusting here. Skipping 100
        // bytes with 30 buffered leaves 70 to pass over in the next fill.
        count -= static_cast<long>(manager->bytes_in_buffer);
        fillInputBuffer(decompressor);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
}

// The pool owns the buffers, so there is nothing to release, but the library still calls this.
void termSource(j_decompress_ptr) {}

}  // namespace

void attachMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size) {
    j_common_ptr common = reinterpret_cast<j_common_ptr>(decompressor);
    auto* source =
        static_cast<MemorySource*>((*decompressor->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(MemorySource)));
    source->inputBuffer =
        static_cast<JOCTET*>((*decompressor->mem->alloc_small)(common, JPOOL_PERMANENT, memorySourceBufferSize));
    // The bytes are not copied here, so they must stay valid until decoding ends.
    source->sourceData = data;
    source->sourceSize = size;
    source->readPosition = 0;
    source->startOfFile = TRUE;
    source->manager.next_input_byte = nullptr;
    // An empty buffer makes the library call fillInputBuffer on its first read.
    source->manager.bytes_in_buffer = 0;
    source->manager.init_source = initSource;
    source->manager.fill_input_buffer = fillInputBuffer;
    source->manager.skip_input_data = skipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termSource;
    decompressor->src = &source->manager;
}
