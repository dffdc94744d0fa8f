/*
 * Compresses a picture in memory with libjpeg, asking the callback for each pixel just before its
 * row is written. The order of calls matters: the colour space must be set before the defaults,
 * and quality, sampling and progression after them, or the defaults would overwrite them.
 */
#include "tests/support/jpeg_encode.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<uint8_t> encodeJpeg(int width, int height, const JpegPixel& pixel, const JpegEncodeOptions& options) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = options.components;
    compressor.in_color_space = options.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, options.quality, TRUE);
    // Sampling factors are relative: luma 2x2 against chroma 1x1 stores one chroma sample for
    // every 2x2 block of pixels.
    if (options.components == 3)
        for (int c = 0; c < 3; c++)
            compressor.comp_info[c].h_samp_factor = compressor.comp_info[c].v_samp_factor =
                options.subsampled && c == 0 ? 2 : 1;
    if (options.progressive) jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    // Extra markers must come after the start and before the first scanline. One marker holds at
    // most 65533 bytes, as its 16-bit length counts its own two bytes.
    if (options.appMarkerBytes > 0) {
        std::vector<JOCTET> filler(static_cast<size_t>(options.appMarkerBytes), 0x5A);
        for (int i = 0; i < 2; i++)
            jpeg_write_marker(&compressor, JPEG_APP0 + 5, filler.data(), static_cast<unsigned>(filler.size()));
    }
    std::vector<JSAMPLE> row(static_cast<size_t>(width * options.components));
    while (compressor.next_scanline < compressor.image_height) {
        const int y = static_cast<int>(compressor.next_scanline);
        for (int x = 0; x < width; x++) {
            const std::vector<uint8_t> value = pixel(x, y);
            for (int c = 0; c < options.components; c++)
                row[static_cast<size_t>(x * options.components + c)] = value[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // libjpeg allocated the buffer with malloc, so it is copied out and then freed here.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
