// The polygonizer on small grids: vertex sharing, limits, closed and consistently
// wound surfaces, non-cubic grids and the stored-value path.
#include "geometry/polygonizer.h"

#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int bufferSlots = 200000;

class Polygonizer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        buildLookupTables();
        buildCaseTables();
        allocateVertexBuffer(bufferSlots);
    }

    // A mesh of the store's shape over slots first .. first + slots - 1.
    Mesh makeMesh(int first, int slots, int capacity) {
        indexStorage.assign(capacity, 0xDEADBEEF);
        Mesh mesh{};
        mesh.indices = indexStorage.data();
        mesh.indexCount = capacity;
        mesh.indexCapacity = capacity;
        mesh.firstVertex = first;
        mesh.vertexCount = slots;
        return mesh;
    }

    // Sets every sampled value of the grid to outside (1) and the listed ones to inside (0).
    static void setSamples(FieldGrid& grid, const std::vector<std::array<int, 3>>& insidePoints) {
        const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
        for (int n = 0; n < count; n++) grid.samples[n].value = 1.0f;
        for (const auto& p : insidePoints) grid.samples[sampleOffset(grid, p[0], p[1], p[2])].value = 0.0f;
    }

    std::vector<uint32_t> indexStorage;
};

// A closed, consistently wound surface uses every edge as often in one direction
// as in the other. (A fan diagonal may join two vertices of one face, so an edge can
// belong to four triangles; it still balances.)
void expectClosedAndConsistent(const Mesh& mesh) {
    std::map<std::pair<uint32_t, uint32_t>, int> balance;
    for (int i = 0; i < mesh.indexCount; i += 3) {
        for (int e = 0; e < 3; e++) {
            const uint32_t a = mesh.indices[i + e], b = mesh.indices[i + (e + 1) % 3];
            ASSERT_NE(a, b) << "degenerate triangle " << i / 3;
            if (a < b)
                balance[{a, b}]++;
            else
                balance[{b, a}]--;
        }
    }
    for (const auto& [edge, net] : balance) {
        ASSERT_EQ(net, 0) << "open or inconsistently wound at edge " << edge.first << "-" << edge.second;
    }
}

float constantHigh(const FieldParameters&, float, float, float) { return 2.0f; }
float constantLow(const FieldParameters&, float, float, float) { return -2.0f; }

TEST_F(Polygonizer, UniformFieldsMakeNothing) {
    for (FieldFunction f : {constantHigh, constantLow}) {
        Mesh mesh = makeMesh(100, 50, 300);
        geometryState.vertexBuffer[100].position[0] = 7.0f;
        polygonizeField(*geometryState.fieldGrids[0], mesh, f, 0.5f, {}, 1.0f);
        EXPECT_EQ(mesh.indexCount, 0);
        EXPECT_EQ(geometryState.vertexBuffer[100].position[0], 7.0f);  // no vertex written
    }
}

TEST_F(Polygonizer, OneInsideSampleGivesEightTrianglesOnSixVertices) {
    FieldGrid& grid = *geometryState.fieldGrids[0];
    setSamples(grid, {{2, 2, 2}});
    Mesh mesh = makeMesh(1000, 50, 300);
    polygonizeGrid(grid, mesh, 0.5f, 1.0f);
    ASSERT_EQ(mesh.indexCount, 24);
    std::set<uint32_t> used(mesh.indices, mesh.indices + 24);
    EXPECT_EQ(used, (std::set<uint32_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    expectClosedAndConsistent(mesh);
    // The six vertices sit halfway along the six edges around the point (0, 0, 0).
    for (uint32_t v : used) {
        const float* p = geometryState.vertexBuffer[v].position;
        EXPECT_FLOAT_EQ(std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]), 0.25f);
    }
}

TEST_F(Polygonizer, SlotAndIndexLimitsRefuseTheLastOne) {
    FieldGrid& grid = *geometryState.fieldGrids[0];
    setSamples(grid, {{2, 2, 2}});  // needs 6 vertices and 24 indices
    struct Case {
        int slots, capacity, expected;
    } cases[] = {{6, 300, 0}, {7, 300, 24}, {50, 24, 0}, {50, 27, 24}};
    for (const Case& c : cases) {
        Mesh mesh = makeMesh(2000, c.slots, c.capacity);
        polygonizeGrid(grid, mesh, 0.5f, 1.0f);
        EXPECT_EQ(mesh.indexCount, c.expected) << c.slots << " slots, " << c.capacity << " indices";
    }
    // A failed polygonization keeps the vertices it wrote and the numbers it parked.
    Mesh mesh = makeMesh(3000, 6, 300);
    geometryState.vertexBuffer[3005].position[0] = 9.0f;
    polygonizeGrid(grid, mesh, 0.5f, 1.0f);
    EXPECT_EQ(mesh.indexCount, 0);
    EXPECT_NE(geometryState.vertexBuffer[3004].normal[0] + geometryState.vertexBuffer[3004].normal[1] +
                  geometryState.vertexBuffer[3004].normal[2],
              0.0f);
    EXPECT_EQ(geometryState.vertexBuffer[3005].position[0], 9.0f);
}

TEST_F(Polygonizer, RandomFieldsGiveClosedConsistentSurfaces) {
    // Inside-outside patterns of every kind (the ambiguous faces included) inside an
    // outside border; shared faces must be cut the same way from both cells.
    std::mt19937 random(5);
    for (int grid : {0, 1, 2}) {
        FieldGrid& g = *geometryState.fieldGrids[grid];
        for (int round = 0; round < 4; round++) {
            const int count = (g.nx + 1) * (g.ny + 1) * (g.nz + 1);
            for (int n = 0; n < count; n++) {
                const int i = n % (g.nx + 1), j = n / (g.nx + 1) % (g.ny + 1), k = n / ((g.nx + 1) * (g.ny + 1));
                const bool border = i == 0 || j == 0 || k == 0 || i == g.nx || j == g.ny || k == g.nz;
                g.samples[n].value = border ? 1.0f : std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
            }
            Mesh mesh = makeMesh(0, bufferSlots, 3 * bufferSlots);
            polygonizeGrid(g, mesh, 0.5f, 1.0f);
            ASSERT_GT(mesh.indexCount, 0);
            expectClosedAndConsistent(mesh);
        }
    }
}

TEST_F(Polygonizer, AmbiguousFacesJoinTheInsideCornersInBothCells) {
    // A checkerboard of inside samples: every face between two cells has two diagonal
    // inside corners (face codes 6 and 9).
    FieldGrid& grid = *geometryState.fieldGrids[0];
    std::vector<std::array<int, 3>> inside;
    for (int i = 1; i < 4; i++)
        for (int j = 1; j < 4; j++)
            for (int k = 1; k < 4; k++)
                if ((i + j + k) % 2 == 0) inside.push_back({i, j, k});
    setSamples(grid, inside);
    Mesh mesh = makeMesh(0, 5000, 15000);
    polygonizeGrid(grid, mesh, 0.5f, 1.0f);
    ASSERT_GT(mesh.indexCount, 0);
    expectClosedAndConsistent(mesh);
}

TEST_F(Polygonizer, SixteenCellStepsAddExactly) {
    static std::vector<float> xs, ys, zs;
    xs.clear();
    ys.clear();
    zs.clear();
    FieldFunction record = [](const FieldParameters&, float x, float y, float z) {
        xs.push_back(x);
        ys.push_back(y);
        zs.push_back(z);
        return 2.0f;
    };
    Mesh mesh = makeMesh(0, 10, 30);
    polygonizeField(*geometryState.fieldGrids[2], mesh, record, 0.5f, {}, 1.0f);
    ASSERT_EQ(xs.size(), 17u * 17 * 17);
    for (size_t n = 0; n < xs.size(); n++) {
        ASSERT_EQ(xs[n], -1.0f + 0.125f * (n % 17));
        ASSERT_EQ(ys[n], -1.0f + 0.125f * (n / 17 % 17));
        ASSERT_EQ(zs[n], -1.0f + 0.125f * (n / 289));
    }
}

TEST_F(Polygonizer, BallOfFieldTwoAtLevelOne) {
    Mesh mesh = makeMesh(0, 4096, 3 * 4096);
    polygonizeField(*geometryState.fieldGrids[2], mesh, fieldFunctions[2], 1.0f, {}, 1.0f);
    ASSERT_GT(mesh.indexCount, 0);
    expectClosedAndConsistent(mesh);
    std::set<uint32_t> used(mesh.indices, mesh.indices + mesh.indexCount);
    for (uint32_t v : used) {
        const float* p = geometryState.vertexBuffer[v].position;
        // Linear interpolation of the steep 1 - r^12 makes a lumpy ball.
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.38, 0.05);
        EXPECT_EQ(geometryState.vertexBuffer[v].texCoord[0], p[0]);
        EXPECT_EQ(geometryState.vertexBuffer[v].texCoord[1], p[1]);
    }
    // Triangles face the inside region (outside the ball, where the field is below
    // the level), as do the normals: half a unit toward falling field values.
    for (int i = 0; i < mesh.indexCount; i += 3) {
        const Vertex& a = geometryState.vertexBuffer[mesh.indices[i]];
        const Vertex& b = geometryState.vertexBuffer[mesh.indices[i + 1]];
        const Vertex& c = geometryState.vertexBuffer[mesh.indices[i + 2]];
        float u[3], w[3];
        for (int d = 0; d < 3; d++) {
            u[d] = b.position[d] - a.position[d];
            w[d] = c.position[d] - a.position[d];
        }
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        EXPECT_GT(n[0] * a.position[0] + n[1] * a.position[1] + n[2] * a.position[2], 0.0f);
        EXPECT_GT(n[0] * a.normal[0] + n[1] * a.normal[1] + n[2] * a.normal[2], 0.0f);
        EXPECT_NEAR(std::sqrt(a.normal[0] * a.normal[0] + a.normal[1] * a.normal[1] + a.normal[2] * a.normal[2]), 0.5,
                    1e-5);
    }
}

TEST_F(Polygonizer, NegativeScaleMirrorsPositionsOnly) {
    Mesh mesh = makeMesh(0, 4096, 3 * 4096);
    polygonizeField(*geometryState.fieldGrids[1], mesh, fieldFunctions[2], 0.9f, {0.1f}, 1.0f);
    const int count = mesh.indexCount;
    std::vector<Vertex> straight(geometryState.vertexBuffer, geometryState.vertexBuffer + 4096);
    polygonizeField(*geometryState.fieldGrids[1], mesh, fieldFunctions[2], 0.9f, {0.1f}, -14.0f);
    ASSERT_EQ(mesh.indexCount, count);
    for (int v = 0; v < 50; v++) {
        EXPECT_EQ(geometryState.vertexBuffer[v].position[1], -14.0f * straight[v].texCoord[1]);
        EXPECT_EQ(geometryState.vertexBuffer[v].normal[0], straight[v].normal[0]);
    }
}

TEST_F(Polygonizer, NonCubicGridSamplesEachAxisByItsOwnStep) {
    // 64 x 64 x 28 cells: z steps are 2/28, x and y steps 2/64. A ball must come out round.
    FieldGrid& grid = *geometryState.fieldGrids[5];
    const float level = 1.0f - std::pow(0.6f, 12.0f);  // radius 0.6 for 1 - r^12
    Mesh mesh = makeMesh(0, 1 << 15, 3 << 15);
    polygonizeField(grid, mesh, fieldFunctions[2], level, {}, 1.0f);
    ASSERT_GT(mesh.indexCount, 0);
    expectClosedAndConsistent(mesh);
    float lowZ = 1, highZ = -1;
    std::set<uint32_t> used(mesh.indices, mesh.indices + mesh.indexCount);
    for (uint32_t v : used) {
        const float* p = geometryState.vertexBuffer[v].position;
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.6, 0.02);
        lowZ = std::fmin(lowZ, p[2]);
        highZ = std::fmax(highZ, p[2]);
    }
    EXPECT_NEAR(lowZ, -0.6f, 0.02f);
    EXPECT_NEAR(highZ, 0.6f, 0.02f);
    // The very last sampled point is (1, 1, 1) within rounding of the running sums.
    EXPECT_NEAR(grid.samples[sampleOffset(grid, 64, 64, 28)].value, 1.0f - std::pow(3.0f, 6.0f) + 0.00001f, 0.01f);
}

// The same field behind a function pointer the polygonizer does not know: no slab or
// probe form, every value from the point function.
FieldFunction plainField;
float plainly(const FieldParameters& p, float x, float y, float z) { return plainField(p, x, y, z); }

TEST_F(Polygonizer, SwirlVerticesMatchThePointFunctionsBitForBit) {
    // The swirls' edge probes share terms between vertices of a row, column or
    // slab; every vertex must still be the point function's, on grids of unequal sides.
    struct Case {
        int field, grid;
        float level, p1, p2, p3;
    };
    const Case cases[] = {
        {13, 4, 0.5f, 0.3f, -0.46f, 0.36f}, {13, 5, 0.5f, -1.7f, 0.2f, 0.0f}, {9, 4, 0.6f, 0.7f, 0.1f, 0.0f},
        {9, 5, 0.4f, 2.5f, -0.9f, 0.0f},    {10, 5, 0.2f, 0.0f, 0.35f, 0.0f}, {10, 1, 0.3f, -0.6f, 1.3f, 0.0f},
    };
    for (const Case& c : cases) {
        FieldGrid& grid = *geometryState.fieldGrids[c.grid];
        const FieldFunction f = fieldFunctions[c.field];
        Mesh mesh = makeMesh(0, 1 << 15, 3 << 15);
        const FieldParameters parameters = {c.p1, c.p2, c.p3};
        polygonizeField(grid, mesh, f, c.level, parameters, 1.0f);
        ASSERT_GT(mesh.indexCount, 0) << "field " << c.field << " grid " << c.grid;
        std::set<uint32_t> used(mesh.indices, mesh.indices + mesh.indexCount);
        plainField = f;
        for (uint32_t v : used) {
            const Vertex made = geometryState.vertexBuffer[v];
            fieldVertex(v, plainly, parameters, 1.0f, made.texCoord[0], made.texCoord[1], made.position[2]);
            ASSERT_EQ(std::memcmp(&made, &geometryState.vertexBuffer[v], sizeof made), 0)
                << "field " << c.field << " grid " << c.grid << " vertex " << v;
        }
    }
}

TEST_F(Polygonizer, StoredValueNormalsAreGridVertexsBitForBit) {
    // The stored-value path takes its normals in batches; each must be gridVertex's,
    // flat spots (zero differences) included.
    FieldGrid& grid = *geometryState.fieldGrids[2];
    std::mt19937 random(8);
    const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
    for (int n = 0; n < count; n++) {
        const float coarse = static_cast<float>(random() % 3) * 0.5f;  // repeats make zero differences
        grid.samples[n].value = n % 2 ? coarse : std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
    Mesh mesh = makeMesh(0, 1 << 15, 3 << 15);
    polygonizeGrid(grid, mesh, 0.5f, 1.0f);
    ASSERT_GT(mesh.indexCount, 0);
    const int scratch = bufferSlots - 1;
    int checked = 0;
    for (int s = 0; s < count; s++) {
        const GridSample& sample = grid.samples[s];
        const int i = s % (grid.nx + 1), j = s / (grid.nx + 1) % (grid.ny + 1), k = s / ((grid.nx + 1) * (grid.ny + 1));
        const int neighbours[3] = {s + 1, s + grid.nx + 1, s + (grid.nx + 1) * (grid.ny + 1)};
        const bool inside[3] = {i < grid.nx, j < grid.ny, k < grid.nz};
        const int32_t edges[3] = {sample.edgeX, sample.edgeY, sample.edgeZ};
        for (int axis = 0; axis < 3; axis++) {
            if (!inside[axis] || grid.samples[neighbours[axis]].inside == sample.inside) continue;
            const Vertex& made = geometryState.vertexBuffer[edges[axis]];
            gridVertex(scratch, grid, s, 1.0f, made.texCoord[0], made.texCoord[1], made.position[2]);
            ASSERT_EQ(std::memcmp(made.normal, geometryState.vertexBuffer[scratch].normal, sizeof made.normal), 0)
                << "sample " << s << " axis " << axis;
            checked++;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(Polygonizer, GridVertexTakesDifferencesAtTheLowerSample) {
    FieldGrid& grid = *geometryState.fieldGrids[0];
    setSamples(grid, {{2, 2, 2}});
    grid.samples[sampleOffset(grid, 2, 2, 2)].value = 0.25f;
    grid.samples[sampleOffset(grid, 3, 2, 2)].value = 0.75f;
    Mesh mesh = makeMesh(4000, 50, 300);
    polygonizeGrid(grid, mesh, 0.5f, 2.0f);
    // The vertex on the +x edge of (2, 2, 2): differences there are
    // (0.25 - 0.75, 0.25 - 1, 0.25 - 1), made half a unit long.
    const Vertex& v = geometryState.vertexBuffer[grid.samples[sampleOffset(grid, 2, 2, 2)].edgeX];
    const double k = 0.5 / std::sqrt(0.25 + 0.5625 + 0.5625);
    EXPECT_FLOAT_EQ(v.normal[0], static_cast<float>(k * -0.5));
    EXPECT_FLOAT_EQ(v.normal[1], static_cast<float>(k * -0.75));
    EXPECT_FLOAT_EQ(v.position[0], 2.0f * (0.0f + 0.25f * 0.5f / 0.5f));
    EXPECT_EQ(v.texCoord[0], 0.25f);
}

TEST_F(Polygonizer, ScaleAndAddTouchOnlySampledPoints) {
    FieldGrid& grid = *geometryState.fieldGrids[0];
    const int sampled = 5 * 5 * 5;
    for (int n = 0; n < sampled; n++) grid.samples[n].value = 2.0f;
    scaleGrid(grid, 0.5f);
    // The field reads its parameters: p2 is 0.2 here and adds nothing at x = -1.
    addFieldToGrid(grid, [](const FieldParameters& p, float x, float, float) { return x + (p.p2 - 0.2f); },
                   {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(grid.samples[0].value, 0.0f);                                               // 1 + (-1)
    EXPECT_EQ(grid.samples[sampleOffset(grid, 4, 3, 4)].value, 2.0f);                     // 1 + 1
    for (int n = sampled; n < sampled + 25; n++) EXPECT_EQ(grid.samples[n].value, 0.0f);  // spare slab
}

}  // namespace

namespace {

TEST(FieldVertex, FlatFieldGivesAZeroNormalNotNaN) {
    allocateVertexBuffer(4);
    fieldVertex(
        2, [](const FieldParameters&, float, float, float) { return 0.25f; }, {}, 3.0f, 0.5f, -0.25f, 0.125f);
    const Vertex& v = geometryState.vertexBuffer[2];
    EXPECT_EQ(v.normal[0], 0.0f);
    EXPECT_EQ(v.normal[1], 0.0f);
    EXPECT_EQ(v.normal[2], 0.0f);
    EXPECT_EQ(v.position[0], 1.5f);
    EXPECT_EQ(v.texCoord[1], -0.25f);
}

}  // namespace
