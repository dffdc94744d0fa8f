// The sine and falloff tables and their lookups.
#include "geometry/lookup_tables.h"
#include "geometry/state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the sine and falloff tables entry by entry, then the lookups that read them against
// library functions and fixed values. The tables live in geometryState and are built once before
// the first test, since the lookups depend on them. Table entries are compared exactly; most
// interpolated results get a small tolerance.
class LookupTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildLookupTables(); }
};

TEST_F(LookupTables, SineTableRunsOnARoundedSinglePrecisionAngle) {
    float angle = 0.0f;
    for (int i = 0; i < 8192; i++) {
        ASSERT_EQ(geometryState.fieldSineTable[i], static_cast<float>(std::sin(static_cast<double>(angle)))) << i;
        // The angle is summed in float so that its rounding error builds up as in the table; i *
        // step would give slightly different angles and break the exact comparison.
        angle += 0.0015339808f;
    }
    EXPECT_EQ(geometryState.fieldSineTable[0], 0.0f);
    EXPECT_NEAR(geometryState.fieldSineTable[1024], 1.0f, 1e-6);  // a quarter period later: the cosine view starts at 1
}

TEST_F(LookupTables, FalloffTableIsSquaredSteps) {
    EXPECT_EQ(geometryState.falloffTable[0], 1.0f);
    EXPECT_EQ(geometryState.falloffTable[1], 1.0f);
    EXPECT_EQ(geometryState.falloffTable[2], (511.0f / 512) * (511.0f / 512));
    // From entry 1 on the checked values follow ((513 - i) / 512)^2, so entry 511 is 1 / 65536,
    // the floor that falloff returns for large arguments.
    EXPECT_EQ(geometryState.falloffTable[511], (2.0f / 512) * (2.0f / 512));
}

TEST_F(LookupTables, TableCosineFollowsTheCosine) {
    EXPECT_EQ(tableCos(0.0f), 1.0f);
    EXPECT_NEAR(tableCos(3.14159265f), -1.0f, 1e-5);
    // Negative arguments interpolate backwards from the entry above: close, not mirrored.
    EXPECT_NEAR(tableCos(-0.7f), tableCos(0.7f), 2e-5);
    float worst = 0.0f;
    for (float x = -50.0f; x <= 50.0f; x += 0.0137f) {
        worst = std::fmax(worst, std::fabs(tableCos(x) - static_cast<float>(std::cos(x))));
    }
    EXPECT_LT(worst, 2e-5f);
    EXPECT_NEAR(tableCos(100.0f), std::cos(100.0), 5e-5);  // wraps through the 12-bit mask
}

TEST_F(LookupTables, TableSineCosineGivesTheHalfAngle) {
    float s, c;
    // The sine and cosine are of half the argument: pi gives sin(pi / 2) = 1 and cos(pi / 2) = 0.
    tableSinCos(3.14159265f, &s, &c);
    EXPECT_NEAR(s, 1.0f, 1e-5);
    EXPECT_NEAR(c, 0.0f, 1e-5);
    tableSinCos(-1.0f, &s, &c);
    EXPECT_NEAR(s, std::sin(-0.5), 2e-5);
    EXPECT_NEAR(c, std::cos(-0.5), 2e-5);
}

TEST_F(LookupTables, FalloffClampsBothEnds) {
    const float last = 1.0f / 65536;
    struct Case {
        // NAN must end at the low side and give 1, while infinity gives the last entry.
        float x, expected;
    } cases[] = {{0.0f, 1.0f}, {-3.0f, 1.0f}, {1.0f, last}, {5.0f, last}, {NAN, 1.0f}, {INFINITY, last}};
    for (const Case& c : cases) EXPECT_EQ(falloff(c.x), c.expected) << c.x;
    EXPECT_NEAR(falloff(0.5f), 0.25f, 0.005f);
    EXPECT_GT(falloff(0.25f), falloff(0.26f));
}

}  // namespace
