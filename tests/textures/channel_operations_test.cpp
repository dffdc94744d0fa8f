// The seven channel operations on small grids.
#include "textures/channel_operations.h"
#include "textures/random.h"
#include "textures/sine_table.h"
#include "textures/state.h"
#include "textures/tone_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<uint8_t> run(ChannelOperation operation, int edge, int p1, int p2, ChannelSource source = nullptr) {
    std::vector<uint8_t> texels(static_cast<size_t>(edge * edge), 0);
    operation(texels.data(), edge, p1, p2, source);
    return texels;
}

// The generator state after n steps from a seed.
uint32_t stateAfter(uint32_t seed, int n) {
    textureState.randomState = seed;
    for (int i = 0; i < n; i++) nextRandom();
    return textureState.randomState;
}

// Two small source channels for the combining operations.
std::vector<uint8_t> sourceA = {255, 128, 0, 16, 200, 1, 255, 100, 3, 4, 5, 6, 7, 8, 9, 10};
std::vector<uint8_t> sourceB = {255, 2, 255, 16, 0, 255, 128, 100, 3, 4, 5, 6, 7, 8, 9, 10};
const uint8_t* smallSource(int channel) { return channel == 0 ? sourceA.data() : sourceB.data(); }

}  // namespace

TEST(NoiseBlend, WeightsNoiseAgainstTheAverage) {
    textureState.randomState = 0;  // first draw: 6641 = 0x19F1, low byte 0xF1 = 241
    EXPECT_EQ(noiseBlend(400, 0), 241);
    textureState.randomState = 0;
    EXPECT_EQ(noiseBlend(400, 3), (241 * 5 + 100 * 3) >> 3);
    textureState.randomState = 0;
    EXPECT_EQ(noiseBlend(403, 8), 100);  // c >= 8: the plain average, no draw
    EXPECT_EQ(textureState.randomState, 0u);
}

TEST(Plasma, GeneratorOrderOnA4Grid) {
    // With c = 0 the coarsest level's texels are the draws' low bytes themselves,
    // so their positions show the visiting order: square centre, then top, then left.
    const std::vector<uint8_t> grid = run(plasmaOperation, 4, 77, 0);
    textureState.randomState = 77;
    std::vector<int> draws;
    for (int i = 0; i < 15; i++) draws.push_back(nextRandom() & 255);
    EXPECT_EQ(grid[0 * 4 + 0], 128);
    EXPECT_EQ(grid[2 * 4 + 2], draws[0]);
    EXPECT_EQ(grid[0 * 4 + 2], draws[1]);
    EXPECT_EQ(grid[2 * 4 + 0], draws[2]);
    // Level 1 (c = 1): four square centres row by row, then per square its top and left midpoints.
    auto at = [&](int y, int x) { return static_cast<int>(grid[(y & 3) * 4 + (x & 3)]); };
    auto blend = [](int draw, int sum) { return (draw * 7 + (sum >> 2)) >> 3; };
    const int squares[4][2] = {{1, 1}, {1, 3}, {3, 1}, {3, 3}};
    for (int i = 0; i < 4; i++) {
        const int y = squares[i][0], x = squares[i][1];
        EXPECT_EQ(at(y, x),
                  blend(draws[3 + i], at(y - 1, x - 1) + at(y - 1, x + 1) + at(y + 1, x - 1) + at(y + 1, x + 1)))
            << "square " << i;
    }
    const int corners[4][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int i = 0; i < 4; i++) {
        const int y = corners[i][0], x = corners[i][1];
        EXPECT_EQ(at(y, x + 1), blend(draws[7 + 2 * i], at(y + 1, x + 1) + at(y, x) + at(y, x + 2) + at(y - 1, x + 1)))
            << "top " << i;
        EXPECT_EQ(at(y + 1, x), blend(draws[8 + 2 * i], at(y + 1, x - 1) + at(y + 2, x) + at(y + 1, x + 1) + at(y, x)))
            << "left " << i;
    }
    EXPECT_EQ(textureState.randomState, stateAfter(77, 15));
}

TEST(Plasma, FirstWeightFourDrawsOnlyOnTheFourCoarsestLevels) {
    run(plasmaOperation, 128, 16, 4);
    // Level L has 4^L squares and three draws per square: 3 + 12 + 48 + 192.
    EXPECT_EQ(textureState.randomState, stateAfter(16, 255));
    run(plasmaOperation, 128, 16, 8);  // no level draws at all
    EXPECT_EQ(textureState.randomState, 16u);
}

TEST(SineBump, OneHumpPeakingMidChannel) {
    buildSineTable();
    const std::vector<uint8_t> bump = run(sineBumpOperation, 128, 0, 0);
    for (int i = 0; i < 128; i++) {
        EXPECT_EQ(bump[i], 0);        // row 0
        EXPECT_EQ(bump[i * 128], 0);  // column 0
        EXPECT_LE(bump[127 * 128 + i], 6);
        EXPECT_LE(bump[i * 128 + 127], 6);
    }
    EXPECT_EQ(bump[64 * 128 + 64], 255);
    EXPECT_EQ(bump[32 * 128 + 64],
              static_cast<int>(255.0 * textureState.channelSineTable[512] * textureState.channelSineTable[256]));
    EXPECT_EQ(bump[32 * 128 + 64], bump[64 * 128 + 32]);
}

TEST(Multiply, ProductShiftedRightByEight) {
    const std::vector<uint8_t> product = run(multiplyOperation, 4, 0, 1, smallSource);
    for (int k = 0; k < 16; k++) EXPECT_EQ(product[k], (sourceA[k] * sourceB[k]) >> 8) << k;
    EXPECT_EQ(product[0], 254);  // 255 * 255 >> 8
    EXPECT_EQ(product[1], 1);
    EXPECT_EQ(product[4], 0);
}

TEST(Remap, ThroughAToneMap) {
    buildToneMaps();
    const std::vector<uint8_t> remapped = run(remapOperation, 4, 0, 11, smallSource);
    for (int k = 0; k < 16; k++) EXPECT_EQ(remapped[k], 255 - sourceA[k]) << k;
}

TEST(Cells, DistanceModeHasOneFeaturePointPerCell) {
    const std::vector<uint8_t> cells = run(cellsOperation, 128, 17, 4);
    int zeros = 0;
    for (int k = 0; k < 128 * 128; k++) {
        EXPECT_TRUE(cells[k] % 16 == 0 || cells[k] == 255) << k;  // distance times the cell size
        if (cells[k] == 0) zeros++;
    }
    EXPECT_EQ(zeros, 64);  // 8 x 8 cells, one feature point inside each
    // Every zero lies in its own cell.
    for (int cy = 0; cy < 8; cy++)
        for (int cx = 0; cx < 8; cx++) {
            int inCell = 0;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) inCell += cells[(cy * 16 + y) * 128 + cx * 16 + x] == 0;
            EXPECT_EQ(inCell, 1) << cy << "," << cx;
        }
    EXPECT_EQ(textureState.randomState, stateAfter(17, 1));
}

TEST(Cells, KnownFeaturePointsOnA4Grid) {
    // Seed 0: H = 0x19F12345. Cells of 2 on a 4 grid: the feature point of the cell at
    // origin (oy, ox) is offset by bit 0 of hx and hy, hashes of the wrapped origin.
    const uint32_t h = 0x19F12345u;
    auto feature = [&](uint32_t wy, uint32_t wx, int* fy, int* fx) {
        const int32_t hx = static_cast<int32_t>(wx * h + wy * 7935456u) >> 16;
        const int32_t hy = static_cast<int32_t>(wx * h + wy * 8946567u) >> 16;
        *fx = static_cast<int>(wx) + (hx & 1);
        *fy = static_cast<int>(wy) + (hy & 1);
        return hx;
    };
    const std::vector<uint8_t> distance = run(cellsOperation, 4, 0, 1);
    const std::vector<uint8_t> flat = run(cellsOperation, 4, 128, 1);
    for (uint32_t wy = 0; wy < 4; wy += 2)
        for (uint32_t wx = 0; wx < 4; wx += 2) {
            int fy, fx;
            const int32_t hx = feature(wy, wx, &fy, &fx);
            EXPECT_EQ(distance[fy * 4 + fx], 0) << wy << "," << wx;
            EXPECT_EQ(flat[fy * 4 + fx], hx & 255) << wy << "," << wx;  // a feature point shades as its own cell
        }
}

TEST(Cells, DistanceSaturatesFarFromEveryFeaturePoint) {
    // Cell 64 on a 128 grid: distances of 4 or more reach 255 (4 * 64 >= 255).
    const std::vector<uint8_t> cells = run(cellsOperation, 128, 5, 6);
    int saturated = 0;
    for (uint8_t v : cells) {
        EXPECT_TRUE(v % 64 == 0 || v == 255);
        saturated += v == 255;
    }
    EXPECT_GT(saturated, 128 * 128 / 2);
}

TEST(Grid, LinesOnEverySixteenthRowAndColumn) {
    const std::vector<uint8_t> grid = run(gridOperation, 256, 200, 99);
    int lit = 0;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            const bool onLine = y % 16 == 0 || x % 16 == 0;
            EXPECT_EQ(grid[y * 256 + x], onLine ? 200 : 0);
            lit += onLine;
        }
    EXPECT_EQ(lit, 256 * 256 - 240 * 240);  // 16 lines each way, texel (0, 0) on both
    EXPECT_EQ(grid[0], 200);
}

TEST(Ramp, RowsRiseWithTruncatingDivision) {
    const std::vector<uint8_t> ramp = run(rampOperation, 64, 255, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) EXPECT_EQ(ramp[y * 64 + x], y * 255 / 64);
    EXPECT_EQ(ramp[63 * 64], 251);
}
