// How far each frame is from its fill floor: the least time the rasteriser could
// take for the fragments the frame really draws. The production runs twice on the
// headless context at a fixed rate, from the same start (rewindContent, as a looping
// run does):
// - the recorded run gives every draw its fragment kind (the state at the draw) and
//   its fragments passed, rejected by the depth test and shaded (draw_fill.h);
// - between the runs, full-screen quads of every kind seen measure what a million
//   fragments of it cost the rasteriser (fill_cost.h);
// - the timed run draws the frames as bench_frames does (renderFrame, glFinish, the
//   swap) with nothing recorded, and times each.
// A frame's floor is the sum over its draws of the fragments passed times the cost
// of their kind, over the rasteriser threads (no more than the cores the process
// may use). Beside it, the floor with the depth-rejected fragments added at their
// kind's rejected cost, and then with the fragments shaded outside the triangles
// (the rest of the 4 x 4 blocks the rasteriser shades) at the kind's passed cost.
// Run it as the target machine class runs: LP_NUM_THREADS=2 taskset -c A,B.
// The timed run's shaders are made already (the recorded run made them), so its
// first frames of a scene cost less than in bench_frames.
//
// --renderer gles3 (or gl11,gles3) times the GL ES 3 backend too, on an ES 3.0
// context opened after the GL 1.1 runs (start-up built again on it): its floor
// takes the fragments the GL 1.1 recording counted (GL ES has no such counts; the
// two backends draw the same triangles in the same order) at the costs its own
// shaders have on the same quads (fill_cost_layer.h). Its frames differ from GL
// 1.1's where a clamped texture's edge is sampled, so they are not checked
// against the recorded run's.
#include "bench/frames/draw_fill.h"
#include "bench/frames/fill_cost.h"
#include "bench/frames/fill_cost_layer.h"
#include "bench/frames/frame_clocks.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "script/production_script.h"
#include "script/startup_table.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/tracks.h"

#include <GL/gl.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double screen = 640.0 * 480.0;

// The scenes the tracks draw at t, in drawing order, e.g. "4 2 12".
std::string sceneSet(float t) {
    std::string set;
    for (int k = 0; k < productionScript.trackCount; k++) {
        const TrackPlan plan = planTrack(productionScript.tracks[k], *productionScript.transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) set += (set.empty() ? "" : " ") + std::to_string(plan.draws[d].scene);
    }
    return set;
}

// A frame's fragments of one kind.
struct KindFragments {
    int kind;
    double passed, rejected, outside;  // outside: shaded in the blocks but off the triangles
};

struct Frame {
    std::string scenes;
    std::vector<KindFragments> fragments;               // from the recorded run
    double wall = 0, mainCpu = 0, rasterCpu = 0;        // from the timed run of the backend at hand, ms
    double floorMs = 0, rejectedMs = 0, outsideMs = 0;  // passed, rejected and outside at the kinds' costs / threads
    double fillCpu = 0;                                 // the three at the kinds' costs, rasteriser CPU ms
};

const char* backendName(RenderBackend backend) { return backend == RenderBackend::Gles3 ? "gles3" : "gl11"; }

std::vector<KindFragments> byKind(const std::vector<DrawFragments>& draws) {
    std::vector<KindFragments> list;
    for (const DrawFragments& d : draws) {
        auto same = std::find_if(list.begin(), list.end(), [&](const KindFragments& k) { return k.kind == d.kind; });
        if (same == list.end()) same = list.insert(list.end(), KindFragments{d.kind, 0, 0, 0});
        same->passed += d.passed;
        same->rejected += d.rejected;
        same->outside += std::max(0.0, d.shaded - d.passed - d.rejected);
    }
    return list;
}

// A fingerprint of the frame in the back buffer (FNV-1a over its pixels).
uint64_t frameFingerprint() {
    static std::vector<uint8_t> pixels(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : pixels) h = (h ^ b) * 1099511628211ull;
    return h;
}

int coresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

struct Sums {
    size_t frames = 0;
    double passed = 0, rejected = 0, outside = 0, floorMs = 0, rejectedMs = 0, outsideMs = 0, wall = 0, rasterCpu = 0,
           fillCpu = 0;
    std::vector<double> walls;
    void add(const Frame& f) {
        frames++;
        for (const KindFragments& k : f.fragments) passed += k.passed, rejected += k.rejected, outside += k.outside;
        floorMs += f.floorMs, rejectedMs += f.rejectedMs, outsideMs += f.outsideMs;
        wall += f.wall, rasterCpu += f.rasterCpu;
        fillCpu += f.fillCpu;
        walls.push_back(f.wall);
    }
};

void printRow(const char* name, const Sums& s) {
    const double k = 1.0 / s.frames;
    const double withRejected = s.floorMs + s.rejectedMs, withOutside = withRejected + s.outsideMs;
    std::printf("  %-17s %6zu %6.2f %5.2f %5.2f  %5.2f %5.2f %5.2f  %6.2f %6.2f  %5.2f %5.2f %5.2f  %5.2f\n", name,
                s.frames, s.passed * k / screen, s.rejected * k / screen, s.outside * k / screen, s.floorMs * k,
                withRejected * k, withOutside * k, s.wall * k, percentile(s.walls, 0.5), s.wall / s.floorMs,
                s.wall / withRejected, s.wall / withOutside, s.rasterCpu / s.fillCpu);
}

// The frames drawn as bench_frames draws them (renderFrame, glFinish, the swap),
// each timed; every checkEvery-th frame's picture fingerprinted (not timed).
std::vector<uint64_t> timeFrames(std::vector<Frame>& frames, const ProcessThreads& threads, int fps, int checkEvery) {
    std::vector<uint64_t> pictures;
    for (size_t n = 0; n < frames.size(); n++) {
        const int t = static_cast<int>(n) * 100 / fps;
        const double wall0 = clockMilliseconds(CLOCK_MONOTONIC), main0 = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double raster0 = threadsCpu(threads.raster);
        renderFrame(static_cast<float>(t));
        glFinish();
        double wall = clockMilliseconds(CLOCK_MONOTONIC) - wall0;
        const double main = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        if (n % checkEvery == 0) pictures.push_back(frameFingerprint());  // not part of the frame's time
        const double swap0 = clockMilliseconds(CLOCK_MONOTONIC);
        platformSwapBuffers(shellState.window);
        wall += clockMilliseconds(CLOCK_MONOTONIC) - swap0;
        frames[n].wall = wall;
        frames[n].mainCpu = main;
        frames[n].rasterCpu = threadsCpu(threads.raster) - raster0;
    }
    return pictures;
}

// Per scene combination and per first scene: floor and actual of one backend's timed run.
struct BackendResult {
    RenderBackend backend;
    std::map<std::string, Sums> byScenes;
    std::map<int, Sums> byFirst;
    Sums whole;
};

// Fills each frame's floors from the kinds' costs; prints the kind table and the
// scene tables of one backend's run.
BackendResult report(RenderBackend backend, std::vector<Frame>& frames, const std::vector<FillKind>& kinds,
                     const std::vector<FillCost>& costs, int divisor, int rounds, int screens) {
    BackendResult result{backend, {}, {}, {}};
    std::vector<double> kindPassed(kinds.size()), kindRejected(kinds.size()), kindOutside(kinds.size()),
        kindFloor(kinds.size());
    for (Frame& f : frames) {
        f.floorMs = f.rejectedMs = f.outsideMs = f.fillCpu = 0;
        for (const KindFragments& k : f.fragments) {
            const FillCost& c = costs[k.kind];
            const double cpu = k.passed / 1e6 * c.passedCpu, rejectedCpu = k.rejected / 1e6 * c.rejectedCpu;
            const double outsideCpu = k.outside / 1e6 * c.passedCpu;
            f.floorMs += cpu / divisor;
            f.rejectedMs += rejectedCpu / divisor;
            f.outsideMs += outsideCpu / divisor;
            f.fillCpu += cpu + rejectedCpu + outsideCpu;
            kindPassed[k.kind] += k.passed;
            kindRejected[k.kind] += k.rejected;
            kindOutside[k.kind] += k.outside;
            kindFloor[k.kind] += cpu / divisor;
        }
    }
    Sums& whole = result.whole;
    for (const Frame& f : frames) whole.add(f);

    std::printf(
        "\n[%s] fill cost per million fragments, ms (full-screen quads; medians of %d rounds of %d screens;\n"
        "kinds as GL 1.1 names their state):\n"
        "rasteriser CPU and wall of fragments that pass and that fail the depth test; what the production\n"
        "draws of the kind, screens a frame (means over all frames): passed, rejected by the depth test,\n"
        "shaded outside the triangles; the kind's share of the production's floor\n",
        backendName(backend), rounds, screens);
    std::printf("  %5s %5s %7s %8s  %6s %8s %7s %6s  %s\n", "cpu", "wall", "rej-cpu", "rej-wall", "passed", "rejected",
                "outside", "floor", "kind");
    for (size_t k = 0; k < kinds.size(); k++) {
        const FillCost& c = costs[k];
        const double perFrame = 1.0 / frames.size() / screen;
        std::printf("  %5.2f %5.2f %7.2f %8.2f  %6.3f %8.3f %7.3f %5.1f%%  %s%s\n", c.passedCpu, c.passedWall,
                    c.rejectedCpu, c.rejectedWall, kindPassed[k] * perFrame, kindRejected[k] * perFrame,
                    kindOutside[k] * perFrame, 100 * kindFloor[k] / whole.floorMs, describeFillKind(kinds[k]).c_str(),
                    c.countsAgree ? "" : " (the quads' fragments were miscounted)");
    }

    for (const Frame& f : frames) result.byScenes[f.scenes].add(f);
    std::vector<std::pair<size_t, std::string>> order;
    for (const auto& [set, sums] : result.byScenes) order.push_back({sums.frames, set});
    std::sort(order.rbegin(), order.rend());
    std::printf(
        "\n[%s] per scene combination (track order), means per frame. Screens passed, rejected by the depth test\n"
        "and shaded outside the triangles. The floor, ms: passed x the kind's cost / %d threads; adding the\n"
        "rejected at the kind's rejected cost; adding the outside at its passed cost. The frame measured\n"
        "(wall up to the swap, mean and median). The mean frame over each floor; the rasteriser threads'\n"
        "CPU over the fill CPU of all three\n",
        backendName(backend), divisor);
    std::printf("  %-17s %6s %6s %5s %5s  %5s %5s %5s  %6s %6s  %5s %5s %5s  %5s\n", "", "", "screens", "", "", "floor",
                "+rej", "+out", "actual", "", "/flr", "/+rej", "/+out", "rast/");
    std::printf("  %-17s %6s %6s %5s %5s  %5s %5s %5s  %6s %6s  %5s %5s %5s  %5s\n", "scenes", "frames", "passed",
                "rej", "out", "ms", "ms", "ms", "mean", "median", "", "", "", "fill");
    for (const auto& [count, set] : order) printRow(set.c_str(), result.byScenes[set]);
    printRow("whole production", whole);

    // The same by the scene the first track draws, whatever is drawn over it.
    for (const Frame& f : frames) result.byFirst[std::atoi(f.scenes.c_str())].add(f);
    std::printf("\n[%s] the same by the scene of the first track\n", backendName(backend));
    for (const auto& [scene, sums] : result.byFirst) printRow(("scene " + std::to_string(scene)).c_str(), sums);
    printRow("whole production", whole);
    const long late = std::count_if(whole.walls.begin(), whole.walls.end(), [](double w) { return w > 16.7; });
    std::printf(
        "[%s] the timed frames (their shaders made by the recorded run): median %.2f  p99 %.2f  worst %.2f ms;"
        " over 16.7 ms: %ld\n",
        backendName(backend), percentile(whole.walls, 0.5), percentile(whole.walls, 0.99),
        *std::max_element(whole.walls.begin(), whole.walls.end()), late);
    return result;
}

// Each backend's mean frame over its floor, by the scene of the first track, side by side.
void printSideBySide(const std::vector<BackendResult>& results) {
    std::printf("\nactual / floor by the scene of the first track, each backend at its own kinds' costs (ms)\n  %-17s",
                "");
    for (const BackendResult& r : results) std::printf("  %-20s", backendName(r.backend));
    std::printf("\n  %-17s", "scenes");
    for (size_t k = 0; k < results.size(); k++) std::printf("  %5s %6s %6s ", "floor", "actual", "/flr");
    std::printf("\n");
    const auto row = [&](const char* name, const auto& sumsOf) {
        std::printf("  %-17s", name);
        for (const BackendResult& r : results) {
            const Sums& s = sumsOf(r);
            std::printf("  %5.2f %6.2f %6.2f ", s.floorMs / s.frames, s.wall / s.frames, s.wall / s.floorMs);
        }
        std::printf("\n");
    };
    for (const auto& entry : results[0].byFirst) {
        const int first = entry.first;
        row(("scene " + std::to_string(first)).c_str(),
            [first](const BackendResult& r) -> const Sums& { return r.byFirst.at(first); });
    }
    row("whole production", [](const BackendResult& r) -> const Sums& { return r.whole; });
}

// The backends of a --renderer value: gl11, gles3 or both, comma-separated; empty when unknown.
std::vector<RenderBackend> parseBackends(const std::string& value) {
    std::vector<RenderBackend> list;
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find(',', start), value.size());
        const std::string name = value.substr(start, end - start);
        if (name == "gl11")
            list.push_back(RenderBackend::Gl11);
        else if (name == "gles3")
            list.push_back(RenderBackend::Gles3);
        else
            return {};
        start = end + 1;
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    int fps = 60, rounds = 7, screens = 16, checkEvery = 500;
    std::vector<RenderBackend> backends{RenderBackend::Gl11};
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: bench_fill_floor [--fps N] [--rounds R] [--screens S] [--renderer gl11|gles3|gl11,gles3]\n"
                "  --fps N       frames per second of both runs (default 60)\n"
                "  --rounds R    rounds of the fill measurement, medians taken (default 7)\n"
                "  --screens S   full-screen quads per measured batch (default 16)\n"
                "  --renderer B  the backends timed, each against its own floor (default gl11); the fragments\n"
                "                are always counted on GL 1.1\n"
                "Run as the target machine class: LP_NUM_THREADS=2 taskset -c A,B bench_fill_floor\n");
            return 0;
        } else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) {
            fps = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc) {
            screens = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            backends = parseBackends(argv[++i]);
            if (backends.empty()) {
                std::fprintf(stderr, "bench_fill_floor: --renderer takes gl11, gles3 or gl11,gles3\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "bench_fill_floor: unknown argument %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    headlessReset();
    shellState = ShellState{};
    if (!createWindow(windowTitle, 640, 480, 32, false)) {
        std::fprintf(stderr, "bench_fill_floor: no headless GL context\n");
        return 1;
    }
    startUp();
    ProcessThreads threads = findThreads();
    const int cores = coresAllowed();
    const auto divisorOf = [cores](const ProcessThreads& t) {
        return std::max(1, std::min(static_cast<int>(t.raster.size()), cores));
    };
    const char* lpThreads = std::getenv("LP_NUM_THREADS");
    std::printf("%s; LP_NUM_THREADS=%s; %zu rasteriser threads on %d cores: the floor divides by %d; %d fps\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), lpThreads ? lpThreads : "(unset)",
                threads.raster.size(), cores, divisorOf(threads), fps);
    if (!countsShadedFragments()) std::printf("no fragment shader invocation counts: no rejected fragments seen\n");

    std::vector<Frame> frames;
    std::vector<uint64_t> recordedPictures;
    for (int n = 0;; n++) {
        const int t = n * 100 / fps;
        if (t >= productionEnd()) break;
        beginDrawRecording();
        renderFrame(static_cast<float>(t));
        glFinish();
        Frame frame;
        frame.scenes = sceneSet(static_cast<float>(t));
        frame.fragments = byKind(endDrawRecording());
        frames.push_back(frame);
        if (n % checkEvery == 0) recordedPictures.push_back(frameFingerprint());
        platformSwapBuffers(shellState.window);
    }
    const std::vector<FillKind> kinds = drawnFillKinds();

    std::vector<BackendResult> results;
    bool picturesDiffer = false;
    for (RenderBackend backend : backends) {
        std::vector<FillCost> costs;
        if (backend == RenderBackend::Gl11) {
            if (renderBackendInUse() != RenderBackend::Gl11) continue;  // asked after gles3: its context is gone
            costs = measureFillCosts(kinds, threads.raster, rounds, screens);
            rewindContent();
        } else {
            destroyWindow();
            if (!renderUseBackend(RenderBackend::Gles3) ||
                !createWindow(windowTitle, 640, 480, 32, false, nullptr, GlApi::Es3)) {
                std::fprintf(stderr, "bench_fill_floor: no GL ES 3 backend or context\n");
                return 1;
            }
            renderStartUp();
            threads = findThreads();
            costs = measureFillCostsThroughLayer(kinds, threads.raster, rounds, screens);
            startUp();
            std::printf("\n[gles3] %s, %zu rasteriser threads; start-up built again on it\n",
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads.raster.size());
        }
        const std::vector<uint64_t> timedPictures = timeFrames(frames, threads, fps, checkEvery);
        if (backend == RenderBackend::Gl11) {
            size_t same = 0;
            for (size_t k = 0; k < recordedPictures.size(); k++) same += recordedPictures[k] == timedPictures[k];
            std::printf("pictures of the recorded and the timed run: %zu of %zu checked frames identical\n", same,
                        recordedPictures.size());
            picturesDiffer = picturesDiffer || same != recordedPictures.size();
        }
        results.push_back(report(backend, frames, kinds, costs, divisorOf(threads), rounds, screens));
    }
    if (results.size() > 1) printSideBySide(results);
    if (picturesDiffer) {
        // The runs drew different frames: the fragments counted are not those of the frames timed.
        std::fprintf(stderr, "bench_fill_floor: the recorded and the timed run drew different pictures\n");
        return 3;
    }
    return 0;
}
