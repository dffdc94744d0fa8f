// The probe must see the flavours the pictures may not have, or the picture checks prove nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/picture_assets/jpeg_probe.h"
#include "tests/support/jpeg_encode.h"

namespace {

// A 16 x 16 gradient at the library's default quality: progressive or not, with 2x2 luma sampling or 1x1.
std::vector<uint8_t> encode(bool progressive, bool subsampled) {
    JpegEncodeOptions options;
    options.quality = 75;
    options.subsampled = subsampled;
    options.progressive = progressive;
    return encodeJpeg(
        16, 16,
        [](int x, int y) {
            // The largest coordinate is 15, and 15 * 16 = 240 still fits a byte.
            return std::vector<uint8_t>{uint8_t(x * 16), uint8_t(y * 16), 128};
        },
        options);
}

}  // namespace

// Encodes the two opposite flavours and checks that the marker walk and libjpeg agree on each.
TEST(JpegProbe, TellsBaselineFromProgressiveAndSubsampled) {
    const std::vector<uint8_t> plain = encode(false, false);
    const JpegMarkers pm = walkJpegMarkers(plain.data(), plain.size());
    const JpegHeader ph = probeJpeg(plain.data(), plain.size());
    EXPECT_EQ(pm.error, "");
    EXPECT_EQ(pm.frameTypes, std::vector<uint8_t>{0xC0});
    // All three components share one interleaved scan here.
    EXPECT_EQ(pm.scans, 1);
    EXPECT_FALSE(ph.progressive);
    EXPECT_FALSE(ph.multipleScans);
    EXPECT_EQ(ph.hSampling, (std::vector<int>{1, 1, 1}));

    const std::vector<uint8_t> prog = encode(true, true);
    const JpegMarkers gm = walkJpegMarkers(prog.data(), prog.size());
    const JpegHeader gh = probeJpeg(prog.data(), prog.size());
    EXPECT_EQ(gm.error, "");
    // 0xC2 is the progressive start-of-frame marker, which spreads the picture over several scans.
    EXPECT_EQ(gm.frameTypes, std::vector<uint8_t>{0xC2});
    EXPECT_GT(gm.scans, 1);
    EXPECT_TRUE(gh.progressive);
    EXPECT_TRUE(gh.multipleScans);
    // Factors are relative to each other: luma 2 against chroma 1 means half the colour resolution
    // in that direction.
    EXPECT_EQ(gh.hSampling, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(gh.vSampling, (std::vector<int>{2, 1, 1}));
}

TEST(JpegProbe, ReportsATruncatedFileInsteadOfEndingTheProcess) {
    std::vector<uint8_t> bytes = encode(false, false);
    // Half the file takes the end-of-image marker away with it.
    bytes.resize(bytes.size() / 2);
    const JpegMarkers m = walkJpegMarkers(bytes.data(), bytes.size());
    EXPECT_FALSE(m.endsWithEoi);
    const JpegHeader h = probeJpeg(bytes.data(), bytes.size());
    // Either outcome is accepted: libjpeg may give up with an error, or supply an end marker
    // itself, count a warning and finish the picture. Reaching this line at all shows that the
    // error handler did not exit the process.
    EXPECT_TRUE(h.error != "" || h.warnings > 0);
}
