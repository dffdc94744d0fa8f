/*
 * Looks at a JPEG in two separate ways: walkJpegMarkers steps through the raw bytes by hand, and
 * probeJpeg has libjpeg decode them. The walk collects frame types and counts scans, ending at the
 * end-of-image marker or at the first structural error. The decoder's fatal errors are turned into
 * a longjmp back into probeInto, which stores the message in the result. The two share no state
 * and can be called in either order.
 */
#include "tests/picture_assets/jpeg_probe.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

JpegMarkers walkJpegMarkers(const uint8_t* data, size_t size) {
    JpegMarkers m;
    m.startsWithSoi = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    m.endsWithEoi = size >= 2 && data[size - 2] == 0xFF && data[size - 1] == 0xD9;
    if (!m.startsWithSoi) {
        m.error = "no start-of-image marker";
        return m;
    }
    size_t p = 2;
    for (;;) {
        if (p >= size || data[p] != 0xFF) {
            m.error = "marker expected at byte " + std::to_string(p);
            return m;
        }
        while (p < size && data[p] == 0xFF) ++p;  // fill bytes
        if (p >= size) {
            m.error = "truncated marker";
            return m;
        }
        const uint8_t marker = data[p++];
        // The only return that leaves `error` empty. Bytes after this marker are not examined,
        // which is why the file's last two bytes are tested separately.
        if (marker == 0xD9) return m;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
        if (p + 2 > size) {
            m.error = "truncated segment length";
            return m;
        }
        // Big-endian, and it includes its own two bytes, so less than 2 is invalid: 00 10 means
        // 16, moving `p` to the next marker.
        const size_t length = (size_t(data[p]) << 8) | data[p + 1];
        if (length < 2 || p + length > size) {
            m.error = "segment overruns the file";
            return m;
        }
        // Start-of-frame markers: C0..CF except DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            m.frameTypes.push_back(marker);
        p += length;
        // The skip below leaves `p` on the 0xFF of the next marker, as the outer loop expects. If
        // the data runs out first, `p` stops at the last byte and the next turn reports an error.
        if (marker == 0xDA) {
            ++m.scans;
            // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
            while (p + 1 < size &&
                   !(data[p] == 0xFF && data[p + 1] != 0x00 && !(data[p + 1] >= 0xD0 && data[p + 1] <= 0xD7)))
                ++p;
        }
    }
}

namespace {

struct ProbeError {
    // Must stay the first member: libjpeg holds a pointer to it, and escapeOnError casts that
    // pointer back to the whole struct.
    jpeg_error_mgr base;
    jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return. The message is formatted before the jump, while
// the decoder's error details are at hand.
void escapeOnError(j_common_ptr cinfo) {
    ProbeError* err = reinterpret_cast<ProbeError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->escape, 1);
}

void keepQuiet(j_common_ptr) {}  // warnings are counted in num_warnings, not printed

// Fills h through a reference so that nothing the decoder wrote lives in a register across longjmp.
void probeInto(JpegHeader& h, const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    ProbeError err;
    // Fills in all the default handlers, so it has to come before the two replacements.
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = escapeOnError;
    err.base.output_message = keepQuiet;
    err.message[0] = 0;
    // Set before the first decoder call that can fail. After an error `h` keeps whatever had been
    // stored so far, so callers must look at `error` before using the other fields.
    if (setjmp(err.escape)) {
        h.error = err.message;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    // The source reads straight from the caller's buffer, which must stay alive until decoding
    // ends.
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    h.width = static_cast<int>(cinfo.image_width);
    h.height = static_cast<int>(cinfo.image_height);
    h.components = cinfo.num_components;
    h.colorSpace = cinfo.jpeg_color_space;
    h.precision = cinfo.data_precision;
    h.progressive = cinfo.progressive_mode;
    h.arithmetic = cinfo.arith_code;
    h.multipleScans = jpeg_has_multiple_scans(&cinfo);
    for (int c = 0; c < cinfo.num_components; ++c) {
        h.hSampling.push_back(cinfo.comp_info[c].h_samp_factor);
        h.vSampling.push_back(cinfo.comp_info[c].v_samp_factor);
    }
    // Has to sit between reading the header, which sets the default, and starting decompression,
    // which fixes the output format.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    h.rgb.resize(stride * cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline itself, so the row pointer is recomputed each
    // turn. For a 16-pixel-wide picture the stride is 48 bytes.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = h.rgb.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Read after decoding, since damaged picture data raises its warnings along the way.
    h.warnings = err.base.num_warnings;
    jpeg_destroy_decompress(&cinfo);
}

}  // namespace

JpegHeader probeJpeg(const uint8_t* data, size_t size) {
    JpegHeader h;
    probeInto(h, data, size);
    return h;
}
