// A plain single-threaded marching cubes over stored grid values, as the usual
// implementations go: per cell, the eight corner values, the configuration, the
// crossed edges interpolated in the cell, and a triangle soup of positions. It is
// the yardstick for the polygonizer, measured in the same run on the same grid
// (field evaluation excluded, as for the anchor figure of ~19 ms per million cells).
#include "geometry/case_tables.h"
#include "geometry/field_grid.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/polygonizer.h"
#include "geometry/state.h"
#include "script/mesh_table.h"

#include "bench/geometry/bench_statistics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times a hand-written marching cubes kernel on a grid filled beforehand. The benchmark sets up
// the tables and a mesh, runs polygonizeField once so the grid holds its samples, then repeats
// classicMarchingCubes on that unchanged grid. The kernel writes into a Soup whose positions are
// sized up front, so no allocation is timed. Its triangle count, not the vector's size, tells how
// much of the buffer holds output.
struct Soup {
    std::vector<float> positions;  // 9 floats per triangle
    size_t triangles = 0;
};

void classicMarchingCubes(const FieldGrid& grid, float level, Soup& soup) {
    const int nx = grid.nx, ny = grid.ny, nz = grid.nz;
    // Samples sit on cell corners, one more than cells along each axis, with x varying fastest.
    // For 64 x 64 x 28 cells a row step is 65 and a slab step 4225.
    const int rowStep = nx + 1, slabStep = (nx + 1) * (ny + 1);
    // The grid spans -1 to 1 on every axis: with 64 cells the step is 0.03125, so index 0 lies at
    // -1, 32 at 0 and 64 at 1.
    const float step[3] = {2.0f / nx, 2.0f / ny, 2.0f / nz};
    static const int cornerOffset[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    float* out = soup.positions.data();
    size_t triangles = 0;
    for (int k = 0; k < nz; k++) {
        for (int j = 0; j < ny; j++) {
            for (int i = 0; i < nx; i++) {
                const int base = i + j * rowStep + k * slabStep;
                float value[8];
                unsigned configuration = 0;
                for (int n = 0; n < 8; n++) {
                    value[n] = grid.samples[base + cornerOffset[n][0] + cornerOffset[n][1] * rowStep +
                                            cornerOffset[n][2] * slabStep]
                                   .value;
                    // Bit n stands for corner n. The test is strict, so a value equal to the level
                    // counts as not below it.
                    if (value[n] < level) configuration |= 1u << n;
                }
                // All eight corners lie on one side of the level, so no edge is crossed.
                if (configuration == 0 || configuration == 255) continue;
                float vertex[12][3];
                for (int e = 0; e < 12; e++) {
                    const int a = edgeCorners[e][0], b = edgeCorners[e][1];
                    // The edge is crossed when its two corner bits differ. One value is then below
                    // the level and the other is not, so the division below has a nonzero divisor.
                    // With level 0.5 and values 0.25 and 0.75, t is 0.5.
                    if (((configuration >> a) ^ (configuration >> b)) & 1) {
                        const float t = (level - value[a]) / (value[b] - value[a]);
                        for (int d = 0; d < 3; d++) {
                            const int index = d == 0 ? i : d == 1 ? j : k;
                            const float pa = -1.0f + (index + cornerOffset[a][d]) * step[d];
                            const float pb = -1.0f + (index + cornerOffset[b][d]) * step[d];
                            vertex[e][d] = pa + t * (pb - pa);
                        }
                    }
                }
                // A row starts with its triangle count, followed by three edge numbers per
                // triangle, so triangle 1 starts at row[4]. Those edges must be crossed ones,
                // since the other vertex entries stay unset.
                const uint8_t* row = geometryState.cubeCaseBytes[configuration];
                for (int t = 0; t < row[0]; t++) {
                    for (int v = 0; v < 3; v++) {
                        const float* p = vertex[row[1 + 3 * t + v]];
                        *out++ = p[0];
                        *out++ = p[1];
                        *out++ = p[2];
                    }
                    triangles++;
                }
            }
        }
    }
    soup.triangles = triangles;
}

void classicMarchingCubesGrid5(benchmark::State& state) {
    buildLookupTables();
    buildCaseTables();
    allocateVertexBuffer(1 << 15);
    std::vector<uint32_t> indices(3 << 15);
    Mesh mesh{};
    mesh.indices = indices.data();
    mesh.indexCapacity = 3 << 15;
    mesh.vertexCount = 1 << 15;
    const IsosurfaceRecord& r = isosurfaceRecords[11];
    const float level = r.level255 * 0.003921569f;
    FieldGrid& grid = *geometryState.fieldGrids[5];
    polygonizeField(grid, mesh, fieldFunctions[10], level, {r.p1, r.p2, r.p3}, r.scale);
    Soup soup;
    // Room for five triangles in each of the 114,688 cells. The kernel writes through a bare
    // pointer without checking, so this must cover its largest output.
    soup.positions.resize(size_t(64) * 64 * 28 * 5 * 9);
    for (auto _ : state) {
        classicMarchingCubes(grid, level, soup);
        benchmark::DoNotOptimize(soup.positions.data());
    }
    const double cells = 64.0 * 64 * 28;
    state.counters["cells/s"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
    // Inverting the rate gives seconds per 1e9 cells, numerically the same as milliseconds per
    // million. An iteration of 2 ms gives 0.002 / 0.000114688, about 17.4.
    state.counters["ms/Mcell"] =
        benchmark::Counter(cells / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = double(soup.triangles);
}
BENCHMARK(classicMarchingCubesGrid5)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

}  // namespace
