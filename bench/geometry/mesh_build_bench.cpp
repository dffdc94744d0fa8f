// The whole start-up mesh build (tables, cube cases and grids, both passes), without
// GL and with the display lists on a headless context. Everything it allocates is
// released after each run, so runs do not pile up memory.
#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/field_grid.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "platform/headless/headless.h"

#include <GL/gl.h>
#include "bench/geometry/bench_statistics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times the content build from its first step to the end of the mesh work, once without GL and
// once with display lists. Both benchmarks alternate buildEverything with releaseMeshBuild, and
// the shared geometryState carries the allocations from one to the other. The lists flag must
// match in the two calls, as it decides whether there are display lists to delete.
void releaseMeshBuild(bool lists) {
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        // Needs the GL context still current, and must come before the store holding the list
        // names is freed.
        if (lists) glDeleteLists(geometryState.meshStore[n].staticMesh, 1);
        std::free(geometryState.meshStore[n].indices);
    }
    std::free(geometryState.meshStore);
    std::free(geometryState.vertexBuffer);
    std::free(geometryState.glyphBoxes);
    // Taken by reference so that the slot itself is cleared. Every slot is dereferenced, so the
    // build must have filled them all.
    for (FieldGrid*& grid : geometryState.fieldGrids) {
        std::free(grid->samples);
        std::free(grid);
        grid = nullptr;
    }
    std::free(geometryState.fieldSineTable);
    std::free(geometryState.falloffTable);
}

void buildEverything(bool lists) {
    ContentOptions options;
    options.gl = lists;
    buildContentSteps(ContentStep::LookupTables, lists ? ContentStep::MeshLists : ContentStep::MeshBuild, options);
}

void wholeMeshBuild(benchmark::State& state) {
    for (auto _ : state) {
        buildEverything(false);
        // Keeps the release out of the measured time.
        state.PauseTiming();
        releaseMeshBuild(false);
        state.ResumeTiming();
    }
}
BENCHMARK(wholeMeshBuild)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

void wholeMeshBuildWithLists(benchmark::State& state) {
    if (!headlessOpenGl(640, 480)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        buildEverything(true);
        // Waits until GL has completed the list work, so its cost falls inside the timed part.
        glFinish();
        state.PauseTiming();
        releaseMeshBuild(true);
        state.ResumeTiming();
    }
    // Closed only after the last release, which still deletes lists.
    headlessCloseGl();
}
BENCHMARK(wholeMeshBuildWithLists)->Unit(benchmark::kMillisecond)->Apply(repeatedWithMinimum);

}  // namespace
