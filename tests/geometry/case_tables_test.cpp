// The cube configurations derived from the face rules.
#include "geometry/case_tables.h"
#include "geometry/state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

using Triangle = std::array<int, 3>;

// Unpacks one row of the derived table: a triangle count, then three edge numbers for each
// triangle, so triangle 1 sits in bytes 4 to 6. The table is global state and must have been
// filled by deriveCubeCases() first.
std::vector<Triangle> trianglesOf(int configuration) {
    const uint8_t* row = geometryState.cubeCaseBytes[configuration];
    std::vector<Triangle> triangles;
    for (int t = 0; t < row[0]; t++) triangles.push_back({row[1 + 3 * t], row[2 + 3 * t], row[3 + 3 * t]});
    return triangles;
}

class CubeCases : public ::testing::Test {
protected:
    // Runs once for the whole suite; the tests only read the table afterwards.
    static void SetUpTestSuite() { deriveCubeCases(); }
};

TEST_F(CubeCases, ExamplesComeOutInTheDerivedOrder) {
    const std::map<int, std::vector<Triangle>> examples = {
        {0, {}},
        {1, {{0, 8, 2}}},
        {3, {{1, 8, 2}, {1, 9, 8}}},
        {6, {{1, 10, 3}, {1, 2, 10}, {1, 0, 2}, {1, 9, 0}}},
        {15, {{8, 11, 9}, {8, 10, 11}}},
        {22, {{1, 10, 3}, {1, 6, 10}, {1, 4, 6}, {1, 9, 4}, {2, 8, 0}}},
        {105, {{0, 9, 1}, {3, 10, 2}, {4, 8, 6}, {7, 11, 5}}},
        {255, {}},
    };
    for (const auto& [configuration, expected] : examples) {
        // Compares the order of the triangles and of the edges within each one, so {8, 2, 0} in
        // place of {0, 8, 2} fails although it is the same triangle.
        EXPECT_EQ(trianglesOf(configuration), expected) << "configuration " << configuration;
    }
}

TEST_F(CubeCases, TriangleCountsHaveTheirDistribution) {
    int histogram[6] = {};
    for (int c = 0; c < 256; c++) {
        // Has to stop the test, because the count indexes the six-entry histogram on the next
        // line.
        ASSERT_LE(geometryState.cubeCaseBytes[c][0], 5) << c;
        histogram[geometryState.cubeCaseBytes[c][0]]++;
    }
    const int expected[6] = {2, 16, 50, 80, 76, 32};
    for (int n = 0; n < 6; n++) EXPECT_EQ(histogram[n], expected[n]) << n << " triangles";
}

// Every triangle's edges are crossed edges of its configuration (one corner in,
// one out), and every crossed edge is used.
TEST_F(CubeCases, TrianglesUseExactlyTheCrossedEdges) {
    for (int c = 0; c < 256; c++) {
        bool crossed[12], used[12] = {};
        for (int e = 0; e < 12; e++) {
            // An edge is crossed when the bits of its two corners differ. In configuration 1 only
            // corner 0 is inside, which leaves its three edges: 0, 2 and 8.
            crossed[e] = ((c >> edgeCorners[e][0]) & 1) != ((c >> edgeCorners[e][1]) & 1);
        }
        for (const Triangle& t : trianglesOf(c)) {
            for (int e : t) {
                ASSERT_TRUE(crossed[e]) << "configuration " << c << " edge " << e;
                used[e] = true;
            }
        }
        for (int e = 0; e < 12; e++) EXPECT_EQ(used[e], crossed[e]) << "configuration " << c << " edge " << e;
    }
}

// Counter-clockwise seen from the inside: the summed vector area (b - a) x (c - a)
// of a configuration's triangles, vertices at edge midpoints, points from the
// outside corners toward the inside corners.
TEST_F(CubeCases, TrianglesFaceTheInsideCorners) {
    // Bits 0, 1 and 2 of the corner number are x, y and z, so corner 6 is (0, 1, 1).
    auto corner = [](int n) {
        return std::array<double, 3>{double(n & 1), double((n >> 1) & 1), double((n >> 2) & 1)};
    };
    auto midpoint = [&](int e) {
        auto a = corner(edgeCorners[e][0]), b = corner(edgeCorners[e][1]);
        return std::array<double, 3>{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    };
    // 0 and 255 are left out: they have no triangles, and one of the two weights below would
    // divide by zero.
    for (int c = 1; c < 255; c++) {
        double area[3] = {}, towardInside[3] = {};
        const int insideCount = __builtin_popcount(c);
        for (int n = 0; n < 8; n++) {
            // The weights make the sum the mean of the inside corners minus the mean of the
            // outside ones. For configuration 1 that is -4/7 on each axis, pointing at corner 0.
            const double weight = ((c >> n) & 1) ? 1.0 / insideCount : -1.0 / (8 - insideCount);
            for (int a = 0; a < 3; a++) towardInside[a] += weight * corner(n)[a];
        }
        for (const Triangle& t : trianglesOf(c)) {
            auto a = midpoint(t[0]), b = midpoint(t[1]), d = midpoint(t[2]);
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            // Adds up cross products, each twice a triangle's area. The factor does not matter, as
            // only the sign of the final dot product is tested.
            area[0] += u[1] * v[2] - u[2] * v[1];
            area[1] += u[2] * v[0] - u[0] * v[2];
            area[2] += u[0] * v[1] - u[1] * v[0];
        }
        const double along = area[0] * towardInside[0] + area[1] * towardInside[1] + area[2] * towardInside[2];
        // Two opposite corners (or their complement) have no preferred side.
        const bool balanced =
            std::fabs(towardInside[0]) + std::fabs(towardInside[1]) + std::fabs(towardInside[2]) < 1e-9;
        // Configuration 105 is skipped here too: corners 0, 3, 5 and 6 average to the middle of
        // the cube, and so do the other four.
        if (!balanced) {
            EXPECT_GT(along, 0.0) << "configuration " << c;
        }
    }
}

}  // namespace
