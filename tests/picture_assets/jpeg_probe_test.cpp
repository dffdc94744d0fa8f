// The probe must see the flavours the pictures may not have, or the picture checks prove nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "tests/picture_assets/jpeg_probe.h"

namespace {

// Encodes a 16 x 16 gradient with libjpeg: progressive or not, with 2x2 luma sampling or 1x1.
std::vector<uint8_t> encode(bool progressive, bool subsampled) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    for (int c = 0; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = (subsampled && c == 0) ? 2 : 1;
        cinfo.comp_info[c].v_samp_factor = (subsampled && c == 0) ? 2 : 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    uint8_t row[16 * 3];
    while (cinfo.next_scanline < 16) {
        for (int x = 0; x < 16; ++x) {
            row[x * 3] = uint8_t(x * 16);
            row[x * 3 + 1] = uint8_t(cinfo.next_scanline * 16);
            row[x * 3 + 2] = 128;
        }
        JSAMPROW r = row;
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + outSize);
    free(out);
    return bytes;
}

}  // namespace

TEST(JpegProbe, TellsBaselineFromProgressiveAndSubsampled) {
    const std::vector<uint8_t> plain = encode(false, false);
    const JpegMarkers pm = walkJpegMarkers(plain.data(), plain.size());
    const JpegHeader ph = probeJpeg(plain.data(), plain.size());
    EXPECT_EQ(pm.error, "");
    EXPECT_EQ(pm.frameTypes, std::vector<uint8_t>{0xC0});
    EXPECT_EQ(pm.scans, 1);
    EXPECT_FALSE(ph.progressive);
    EXPECT_FALSE(ph.multipleScans);
    EXPECT_EQ(ph.hSampling, (std::vector<int>{1, 1, 1}));

    const std::vector<uint8_t> prog = encode(true, true);
    const JpegMarkers gm = walkJpegMarkers(prog.data(), prog.size());
    const JpegHeader gh = probeJpeg(prog.data(), prog.size());
    EXPECT_EQ(gm.error, "");
    EXPECT_EQ(gm.frameTypes, std::vector<uint8_t>{0xC2});
    EXPECT_GT(gm.scans, 1);
    EXPECT_TRUE(gh.progressive);
    EXPECT_TRUE(gh.multipleScans);
    EXPECT_EQ(gh.hSampling, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(gh.vSampling, (std::vector<int>{2, 1, 1}));
}

TEST(JpegProbe, ReportsATruncatedFileInsteadOfEndingTheProcess) {
    std::vector<uint8_t> bytes = encode(false, false);
    bytes.resize(bytes.size() / 2);
    const JpegMarkers m = walkJpegMarkers(bytes.data(), bytes.size());
    EXPECT_FALSE(m.endsWithEoi);
    const JpegHeader h = probeJpeg(bytes.data(), bytes.size());
    EXPECT_TRUE(h.error != "" || h.warnings > 0);
}
