/*
 * Decodes a JPEG held in memory one scanline at a time and widens each row to four bytes per
 * pixel. The library's own memory is released before returning; the pixel buffer passes to the
 * caller.
 */
#include "textures/jpeg_picture.h"

#include "textures/jpeg_memory_source.h"
#include "textures/texture_memory.h"

void decodeJpegPicture(const uint8_t* data, size_t size, JpegPicture* out) {
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    // The error handler must be in place before the decompressor is created, because creation
    // already reports errors through it.
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    attachMemorySource(&decompressor, data, size);
    jpeg_read_header(&decompressor, TRUE);

    // Works out the output size before decompression starts, since the row buffer needs the width
    // and component count.
    jpeg_calc_output_dimensions(&decompressor);
    const JDIMENSION width = decompressor.output_width;
    const int components = decompressor.output_components;  // 3 for RGB output, 1 for greyscale
    JSAMPARRAY row = (*decompressor.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
                                                       width * components, 1);
    jpeg_start_decompress(&decompressor);

    const size_t height = decompressor.output_height;
    out->pixels = allocateTextureBytes(static_cast<size_t>(width) * height * 4);
    out->width = static_cast<int32_t>(width);
    out->height = static_cast<int32_t>(height);

    // Colour comes from the first three components; a single one is repeated.
    const int greenOffset = components >= 3 ? 1 : 0;
    const int blueOffset = components >= 3 ? 2 : 0;
    while (decompressor.output_scanline < decompressor.output_height) {
        // Reading a scanline advances output_scanline, so the destination has to be computed
        // first.
        uint8_t* pixel = out->pixels + static_cast<size_t>(decompressor.output_scanline) * width * 4;
        jpeg_read_scanlines(&decompressor, row, 1);
        const JSAMPLE* sample = row[0];
        for (JDIMENSION x = 0; x < width; x++, sample += components, pixel += 4) {
            pixel[0] = sample[0];
            pixel[1] = sample[greenOffset];
            pixel[2] = sample[blueOffset];
            pixel[3] = 255;
        }
    }
    jpeg_finish_decompress(&decompressor);
    // This also frees the memory source, which lives in the permanent pool.
    jpeg_destroy_decompress(&decompressor);
}
