// The behaviours that rebuild a mesh at every drawn frame, one call per measured
// iteration so that the repetitions give the spread of single calls (CPU time):
// the field object (row 3 on store mesh 36, as the script uses it) at several
// scene times, and the trail with either animation, its time advancing two
// hundredths per call as at 50 frames a second. Neither issues GL calls, so the
// start-up content is built without GL.
#include "behaviours/catalogue.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "shell/production.h"
#include "script/startup_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void startedContent() {
    static bool built = false;
    if (built) return;
    ContentOptions options;
    options.gl = false;
    buildContent(options);
    built = true;
}

// Median and worst of the single calls, besides the mean.
void singleCalls(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(200)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

// range(0): the scene time in clock units.
void animatedIsosurfaceRow3(benchmark::State& state) {
    startedContent();
    SceneObject object{};
    object.mesh = 36;
    const float t = static_cast<float>(state.range(0));
    for (auto _ : state) AnimatedIsosurface(&object, 3, t);
    state.counters["triangles"] = geometryState.meshStore[36].indexCount / 3;
}
BENCHMARK(animatedIsosurfaceRow3)->Arg(0)->Arg(400)->Arg(800)->Arg(1200)->Arg(2000)->Apply(singleCalls);

// range(0): the animation row. The grid carries over from call to call, as it does
// from frame to frame.
void isoTrail(benchmark::State& state) {
    startedContent();
    SceneObject object{};
    object.mesh = 36;
    const uint32_t row = static_cast<uint32_t>(state.range(0));
    static float t = 0;
    for (auto _ : state) {
        IsoTrail(&object, row, t);
        t += 2;
    }
    state.counters["triangles"] = geometryState.meshStore[36].indexCount / 3;
}
BENCHMARK(isoTrail)->Arg(0)->Arg(1)->Apply(singleCalls);

}  // namespace
