#include "render/flush_policy.h"

#include "render/render.h"

#include <vector>

namespace {

// The driver's main-thread cost of what it queues (design facts, llvmpipe on two
// cores): 60-130 ns of binning per triangle and 0.9-2.2 us per draw.
constexpr int64_t nanosecondsPerTriangle = 100;
constexpr int64_t nanosecondsPerDraw = 1500;

// Flush once this much main-thread work is queued. Measured with bench_frames
// --repeat on the heaviest scenes (two pinned cores, two rasteriser threads): every
// flush past the first few costs more than it overlaps (the driver keeps two scenes,
// so a flush while the rasteriser is still busy makes the next draw wait for it);
// 0.1-0.4 ms was 5-25 % slower than none, 1.6 ms the best of 0.1-3.2 ms, and the
// heavy frames (about 4 ms of binning) are then flushed once or twice.
constexpr int64_t flushAfterNanoseconds = 1600000;

int64_t queuedNanoseconds = 0;
std::vector<int> meshIndices;  // by mesh name

}  // namespace

void flushPolicyReset() {
    queuedNanoseconds = 0;
    meshIndices.clear();  // a fresh context has no meshes yet
}

void flushPolicyQueued(int indices) {
    queuedNanoseconds += nanosecondsPerDraw + nanosecondsPerTriangle * (indices / 3);
    if (queuedNanoseconds >= flushAfterNanoseconds) renderFlush();  // empties the count
}

void flushPolicyMeshMade(uint32_t mesh, int indices) {
    if (mesh >= meshIndices.size()) meshIndices.resize(mesh + 1, 0);
    meshIndices[mesh] = indices;
}

void flushPolicyMeshQueued(uint32_t mesh) { flushPolicyQueued(mesh < meshIndices.size() ? meshIndices[mesh] : 0); }

void flushPolicyEmptied() { queuedNanoseconds = 0; }

void flushPolicyCopied() { renderFinish(); }

void flushPolicyHandOver() {
    if (queuedNanoseconds > 0) renderFlush();
}

int64_t flushPolicyQueuedNanoseconds() { return queuedNanoseconds; }
