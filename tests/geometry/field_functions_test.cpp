// Field functions: the shapes and parameter uses the isosurface records rely on.
#include "geometry/field_functions.h"

#include "geometry/lookup_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks field functions at points chosen so that the expected value can be worked by hand. The
// lookup tables are built once for the suite; each test then fills the parameters through setP and
// setQ and calls a function by name or by its number in fieldFunctions. Every test gets a fresh
// fixture, so parameters do not carry over.
class FieldFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildLookupTables(); }
    void setP(float p1, float p2, float p3) {
        f.p1 = p1;
        f.p2 = p2;
        f.p3 = p3;
    }
    void setQ(float q1, float q2, float q3) {
        f.q1 = q1;
        f.q2 = q2;
        f.q3 = q3;
    }
    FieldParameters f;
};

TEST_F(FieldFunctions, ThreeBlobsWithZeroParametersIsASteepBall) {
    setP(0, 0, 0);
    EXPECT_EQ(fieldFunctions[2](f, 0, 0, 0), 1.0f);
    const float r = 0.383f;
    // The value near the centre is 1 - (r * r)^6: 0.383 squared is 0.1467, and its sixth power is
    // about 0.00001.
    EXPECT_NEAR(fieldFunctions[2](f, r, 0, 0), 1.0f - 0.00001f, 2e-6);
    EXPECT_NEAR(fieldFunctions[2](f, 0, 0.5f, 0), 1.0f - std::pow(0.25f, 6.0f), 1e-7);
}

TEST_F(FieldFunctions, RippledSheetIsZeroAtHalfHeightAndIgnoresParameters) {
    setP(5, 6, 7);
    EXPECT_EQ(fieldFunctions[12](f, 0, 0, 0.5f), 0.0f);
    const float a = fieldFunctions[12](f, 0.3f, -0.2f, 0.1f);
    setP(-1, 0, 2);
    EXPECT_EQ(fieldFunctions[12](f, 0.3f, -0.2f, 0.1f), a);
}

TEST_F(FieldFunctions, SwirlVanishesAtTheTopAndBottom) {
    setP(0.36f, -0.46f, 0.36f);
    for (float x : {-1.0f, 0.0f, 0.4f}) {
        for (float z : {-0.7f, 0.0f, 1.0f}) {
            // The factor 1 - y * y is exactly 0 at both ends, so no tolerance is needed.
            EXPECT_EQ(fieldH(f, x, 1.0f, z), 0.0f);
            EXPECT_EQ(fieldH(f, x, -1.0f, z), 0.0f);
        }
    }
    EXPECT_EQ(fieldFunctions[13](f, 0.1f, 0.2f, 0.3f), fieldH(f, 0.1f, 0.2f, 0.3f));
}

TEST_F(FieldFunctions, SwirlUsesTheLibraryTrigonometryInDouble) {
    setP(0.36f, -0.46f, 0.0f);
    const float x = 0.25f, y = 0.125f, z = -0.5f;
    const float e = falloff(x * x + z * z);
    // The arguments are summed and scaled in float and widened only for sin and cos; the result
    // narrows back to float once, at the end. Rounding at another step could change the last bit
    // and fail the exact comparison.
    const double twist =
        std::sin(static_cast<double>(4.0f * (e + 0.36f))) * std::cos(static_cast<double>(8.0f * (y - 0.46f))) - 1.25;
    EXPECT_EQ(fieldH(f, x, y, z), static_cast<float>((2.0f * e + (z + 1.0f) * twist) * (1.0f - y * y)));
    // Asked again it is the same value to the bit.
    EXPECT_EQ(fieldH(f, x, y, z), static_cast<float>((2.0f * e + (z + 1.0f) * twist) * (1.0f - y * y)));
}

TEST_F(FieldFunctions, RingsWithoutTiltKeepOnlyTheFlatRing) {
    setP(0, 0, 0.3f);
    const float x = 0.5f, y = 0.1f, z = 0.2f;
    // p3 is the ring's squared radius. Here x * x + z * z is 0.29, so falloff gets 8 * (0.0001 +
    // 0.01) = 0.0808.
    const float flat = falloff(8.0f * ((x * x + z * z - 0.3f) * (x * x + z * z - 0.3f) + y * y));
    EXPECT_EQ(fieldG(f, x, y, z), flat);
    EXPECT_EQ(fieldFunctions[5](f, x, y, z), flat);
}

TEST_F(FieldFunctions, TwinBlobsWithoutOffsetIsTwiceOneBlob) {
    setP(0.1f, 0.2f, -0.3f);
    setQ(0, 0, 0);
    const float dx = 0.3f - 0.1f;
    const float blob = falloff(10.0f * (dx * dx));
    // With q zero both blobs sit at p. The point differs from p only in x, and at p itself each
    // blob gives its peak of 1.
    EXPECT_EQ(fieldTwinBlobs(f, 0.3f, 0.2f, -0.3f), 2 * blob);
    EXPECT_EQ(fieldTwinBlobs(f, 0.1f, 0.2f, -0.3f), 2.0f);
}

TEST_F(FieldFunctions, RingPeaksOnItsCircle) {
    setP(0, 1, 0);  // cut by the plane y = 0
    setQ(0, 1, 0);  // no turn
    // The circle's squared radius is 0.45; the two probes meet it on different axes within the
    // cutting plane.
    const float radius = std::sqrt(0.45f);
    EXPECT_NEAR(fieldRing(f, radius, 0, 0), 1.0f, 1e-5);
    EXPECT_NEAR(fieldRing(f, 0, 0, -radius), 1.0f, 1e-5);
    EXPECT_LT(fieldRing(f, 0, 0, 0), 0.1f);
}

TEST_F(FieldFunctions, ShapesHaveTheirInsideWhereExpected) {
    // Value at the centre and at a corner of the cube: records mark samples below
    // their level as inside, so each shape's sense shows in these two.
    setP(0.36f, -0.46f, 0.36f);
    struct Case {
        int number;
        bool centreHigh;
    } cases[] = {{0, true}, {1, true}, {6, true}, {7, false}, {8, true}};
    for (const Case& c : cases) {
        const float centre = fieldFunctions[c.number](f, 0, 0, 0);
        const float corner = fieldFunctions[c.number](f, 0.95f, 0.95f, 0.95f);
        // Only field 7 is lower at the centre, so a level between its two values puts the centre
        // inside and the corner outside; for the others it is the reverse.
        EXPECT_EQ(centre > corner, c.centreHigh) << c.number;
    }
    setP(0, 3, 0.2f);
    EXPECT_GT(fieldFunctions[3](f, -0.35f, 0, 0), fieldFunctions[3](f, 0.35f, 0, 0));  // tube passes x = -0.35 at y = 0
    setP(0, 0, 0);
    // At x = 0.5 this is 0.64 - 0.25 = 0.39, the same as 0.6 * x + 0.09.
    EXPECT_NEAR(fieldFunctions[4](f, 0.5f, 0.0f, 0.0f), 0.3f + 0.09f, 1e-6);  // (x + 0.3)^2 - x^2 at phi = 0
}

TEST_F(FieldFunctions, WobbleCubesAreFinite) {
    setP(0.2f, -0.1f, 0);
    // A step of 0.25 is exact in binary, so x reaches 1 itself.
    for (float x = -1; x <= 1; x += 0.25f) EXPECT_TRUE(std::isfinite(fieldWobbleCubes(f, x, -x, 0.5f)));
}

}  // namespace
