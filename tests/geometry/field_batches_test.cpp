// The slab evaluators give the point functions' values bit for bit.
#include "geometry/field_batches.h"

#include "geometry/lookup_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Draws parameters and coordinates from a fixed seed, has the slab routine fill a whole grid at
// one z, then recomputes each cell with the point function it was looked up from.
TEST(FieldBatches, SlabsMatchThePointFunctionsBitForBit) {
    buildLookupTables();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-1.2f, 1.2f);
    for (int number : {9, 10, 13}) {
        const FieldFunction f = fieldFunctions[number];
        const FieldSlabFunction slab = fieldSlabFunction(f);
        ASSERT_NE(slab, nullptr) << number;
        for (int round = 0; round < 20; round++) {
            FieldParameters p;
            p.p1 = any(random);
            p.p2 = any(random);
            p.p3 = any(random);
            // Sizes grow from 3 x 2 in round 0 to 22 x 11 in round 19, so the column counts leave
            // every remainder when divided by 4 or 8.
            const int columns = 3 + round, rows = 2 + round / 2;
            std::vector<float> xs(columns), ys(rows), out(columns * rows);
            for (float& x : xs) x = any(random);
            for (float& y : ys) y = any(random);
            const float z = any(random);
            slab(p, xs.data(), columns, ys.data(), rows, z, out.data());
            for (int j = 0; j < rows; j++) {
                for (int i = 0; i < columns; i++) {
                    const float expected = f(p, xs[i], ys[j], z);
                    // Results lie row by row with x running fastest. Comparing bytes also tells
                    // 0.0f from -0.0f, which == would not.
                    ASSERT_EQ(std::memcmp(&out[j * columns + i], &expected, sizeof expected), 0)
                        << "field " << number << " at " << xs[i] << ", " << ys[j] << ", " << z;
                }
            }
        }
    }
    // A field with no slab routine yields null, so null is a regular answer here.
    EXPECT_EQ(fieldSlabFunction(fieldFunctions[2]), nullptr);
}

}  // namespace
