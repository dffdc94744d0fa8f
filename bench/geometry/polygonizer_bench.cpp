// Polygonizer throughput on the largest start-up surface: grid 5 (64 x 64 x 28
// cells) with field function 10, as isosurface entry 11 makes it. Reported per
// cell, so it reads against a marching-cubes figure in milliseconds per million
// cells (the anchor: about 19 ms per million cells, field evaluation excluded).
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/polygonizer.h"
#include "geometry/state.h"
#include "script/mesh_table.h"

#include "bench/geometry/bench_statistics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int slots = 1 << 15;

struct Fixture {
    Fixture() {
        buildLookupTables();
        buildCaseTables();
        allocateVertexBuffer(slots);
        indices.resize(3 * slots);
        mesh.indices = indices.data();
        mesh.indexCapacity = 3 * slots;
        mesh.vertexCount = slots;
    }
    std::vector<uint32_t> indices;
    Mesh mesh{};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void reportCells(benchmark::State& state, const FieldGrid& grid, const Mesh& mesh) {
    const double cells = double(grid.nx) * grid.ny * grid.nz;
    state.counters["cells/s"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ms/Mcell"] =
        benchmark::Counter(cells / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = mesh.indexCount / 3;
}

// Everything: sampling the field, vertices with their normals (four more field
// evaluations each), triangles.
void polygonizeFieldGrid5(benchmark::State& state) {
    Fixture& f = fixture();
    const IsosurfaceRecord& r = isosurfaceRecords[11];
    FieldGrid& grid = *geometryState.fieldGrids[5];
    for (auto _ : state) {
        polygonizeField(grid, f.mesh, fieldFunctions[10], r.level255 * 0.003921569f, {r.p1, r.p2, r.p3}, r.scale);
        benchmark::DoNotOptimize(f.mesh.indexCount);
    }
    reportCells(state, grid, f.mesh);
}
BENCHMARK(polygonizeFieldGrid5)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

// The same surface from stored values: no field evaluation, which is how the
// anchor figure is taken.
void polygonizeGridGrid5(benchmark::State& state) {
    Fixture& f = fixture();
    const IsosurfaceRecord& r = isosurfaceRecords[11];
    FieldGrid& grid = *geometryState.fieldGrids[5];
    polygonizeField(grid, f.mesh, fieldFunctions[10], r.level255 * 0.003921569f, {r.p1, r.p2, r.p3}, r.scale);
    for (auto _ : state) {
        polygonizeGrid(grid, f.mesh, r.level255 * 0.003921569f, r.scale);
        benchmark::DoNotOptimize(f.mesh.indexCount);
    }
    reportCells(state, grid, f.mesh);
}
BENCHMARK(polygonizeGridGrid5)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

// The run-time users: the field object's 28^3 grid and the trail's 32^3 grid.
void polygonizeFieldGrid4Swirl(benchmark::State& state) {
    Fixture& f = fixture();
    FieldGrid& grid = *geometryState.fieldGrids[4];
    float phase = 0.0f;
    for (auto _ : state) {
        polygonizeField(grid, f.mesh, fieldFunctions[13], 0.5f, {phase, -0.46f, 0.36f}, 1.0f);
        phase += 0.01f;  // animated, as per frame
        benchmark::DoNotOptimize(f.mesh.indexCount);
    }
    reportCells(state, grid, f.mesh);
}
BENCHMARK(polygonizeFieldGrid4Swirl)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

void trailFrameGrid3(benchmark::State& state) {
    Fixture& f = fixture();
    FieldGrid& grid = *geometryState.fieldGrids[3];
    float t = 0.0f;
    for (auto _ : state) {
        scaleGrid(grid, 0.9f);
        addFieldToGrid(grid, fieldTwinBlobs, {0.3f * t, -0.1f, 0.2f, 0.3f, 0.1f, -0.2f});
        polygonizeGrid(grid, f.mesh, 0.5f, 1.0f);
        t = t > 1.0f ? 0.0f : t + 0.01f;
        benchmark::DoNotOptimize(f.mesh.indexCount);
    }
    reportCells(state, grid, f.mesh);
}
BENCHMARK(trailFrameGrid3)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

}  // namespace
