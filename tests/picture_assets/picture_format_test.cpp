// The seven embedded pictures: the exact JPEG flavour the program's decoder is built for, and the
// layout the logo pieces and the banner bar are cut from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <jpeglib.h>

#include "assets/embedded.h"
#include "tests/picture_assets/jpeg_probe.h"

namespace {

struct PictureCase {
    int number;
    EmbeddedAsset (*asset)();
    int width, height;
};

const PictureCase kPictures[] = {
    {0, assetPicture0, 256, 256}, {1, assetPicture1, 256, 256}, {2, assetPicture2, 256, 256},
    {3, assetPicture3, 32, 32},   {4, assetPicture4, 64, 64},   {5, assetPicture5, 256, 256},
    {6, assetPicture6, 256, 256},
};

JpegHeader decodePicture(int number) {
    const EmbeddedAsset a = kPictures[number].asset();
    return probeJpeg(a.data, a.size);
}

// Green of pixel (x, y) of a 256-wide decoded picture: what the program takes as alpha.
int green(const JpegHeader& p, int x, int y) { return p.rgb[(size_t(y) * p.width + x) * 3 + 1]; }
int brightest(const JpegHeader& p, int x, int y) {
    const uint8_t* px = &p.rgb[(size_t(y) * p.width + x) * 3];
    return std::max({px[0], px[1], px[2]});
}

}  // namespace

TEST(PictureAssets, EveryPictureIsBaselineYCbCrUnsubsampledEightBitOneScanAtItsSize) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE("picture " + std::to_string(c.number));
        const EmbeddedAsset a = c.asset();
        ASSERT_NE(a.data, nullptr);
        EXPECT_GE(a.size, 200u);
        EXPECT_LE(a.size, 17000u) << "a picture this large wastes the program's size";

        const JpegMarkers m = walkJpegMarkers(a.data, a.size);
        EXPECT_EQ(m.error, "");
        EXPECT_TRUE(m.startsWithSoi);
        EXPECT_TRUE(m.endsWithEoi) << "the memory source relies on the end-of-image marker";
        ASSERT_EQ(m.frameTypes.size(), 1u);
        EXPECT_EQ(m.frameTypes[0], 0xC0) << "baseline frame expected";
        EXPECT_EQ(m.scans, 1);

        const JpegHeader h = probeJpeg(a.data, a.size);
        ASSERT_EQ(h.error, "");
        EXPECT_EQ(h.warnings, 0);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.components, 3);
        EXPECT_EQ(h.colorSpace, JCS_YCbCr);
        EXPECT_EQ(h.precision, 8);
        EXPECT_FALSE(h.progressive);
        EXPECT_FALSE(h.arithmetic);
        EXPECT_FALSE(h.multipleScans);
        for (size_t k = 0; k < h.hSampling.size(); ++k) {
            EXPECT_EQ(h.hSampling[k], 1) << "component " << k;
            EXPECT_EQ(h.vSampling[k], 1) << "component " << k;
        }
        EXPECT_EQ(h.rgb.size(), size_t(c.width) * c.height * 3);
    }
}

// The logo is cut into three pieces (rows 0-74, rows 74-139, rows 141-255 x columns 62-189) that fly
// in separately; its mask and its additive glow must be dark along every cut and texture edge, or a
// piece shows a hard seam. Each piece must also hold something.
TEST(PictureAssets, LogoMaskAndGlowStayInsideTheirPieces) {
    const int kDark = 10;  // room for JPEG ringing; alpha 10/255 is invisible at these sizes
    for (int number : {1, 2}) {
        SCOPED_TRACE("picture " + std::to_string(number));
        const JpegHeader p = decodePicture(number);
        ASSERT_EQ(p.error, "");
        int worst = 0;
        std::string where;
        auto mustBeDark = [&](int x, int y) {
            const int v = number == 1 ? green(p, x, y) : brightest(p, x, y);
            if (v > worst) {
                worst = v;
                where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        };
        for (int i = 0; i < 256; ++i) {
            for (int row : {0, 74, 139, 140, 141, 255}) mustBeDark(i, row);
            mustBeDark(0, i);
            mustBeDark(255, i);
        }
        for (int y = 141; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (x <= 62 || x >= 189) mustBeDark(x, y);
        EXPECT_LE(worst, kDark) << "brightest at " << where;

        struct Piece {
            int x0, y0, x1, y1;
        };
        for (const Piece& piece : {Piece{0, 0, 256, 74}, Piece{0, 74, 256, 139}, Piece{62, 141, 189, 255}}) {
            int best = 0;
            for (int y = piece.y0; y < piece.y1; ++y)
                for (int x = piece.x0; x < piece.x1; ++x)
                    best = std::max(best, number == 1 ? green(p, x, y) : brightest(p, x, y));
            EXPECT_GE(best, 150) << "piece at row " << piece.y0 << " is empty";
        }
    }
}

// Columns 48-50 of the banner's rows 0-110 are stretched into the bar that continues the banner to
// its left: there, colour and mask must be plain body, the same along each row, and the body opaque.
// Columns 40-55 are the two 8-pixel JPEG blocks around them, which no text may share.
TEST(PictureAssets, BannerBarColumnsArePlainBody) {
    const JpegHeader colour = decodePicture(5);
    const JpegHeader mask = decodePicture(6);
    ASSERT_EQ(colour.error, "");
    ASSERT_EQ(mask.error, "");
    int opaqueRows = 0;
    for (int y = 0; y <= 110; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        for (int x = 40; x <= 55; ++x) {
            EXPECT_NEAR(green(mask, x, y), green(mask, 49, y), 3) << "column " << x;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(colour.rgb[(size_t(y) * 256 + x) * 3 + k], colour.rgb[(size_t(y) * 256 + 49) * 3 + k], 6)
                    << "column " << x << " channel " << k;
        }
        if (green(mask, 49, y) >= 250) ++opaqueRows;
    }
    EXPECT_GE(opaqueRows, 70);
    EXPECT_LE(green(mask, 49, 0), 10);
    EXPECT_LE(green(mask, 49, 110), 10);
}
