// Frame cost over the whole production at 640 x 480 on the headless context: every
// frame of a 60 fps run is drawn at the time the live clock would read, and the
// CPU time of renderFrame (with glFinish, so the rasteriser's work is counted) is
// recorded. Reports the median, 99th percentile and worst frame, and the scene
// combinations that cost most. `--dump DIR T...` also writes the frames at those
// production times (clock units) as DIR/frame-T.rgba (640 x 480, bottom row first).
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "script/production_script.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <map>
#include <string>
#include <vector>

namespace {

double cpuMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double wallMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The scenes the tracks draw at t, in drawing order, e.g. "4 2 12".
std::string sceneSet(float t) {
    std::string set;
    for (Track track : tracks) {
        const TrackPlan plan = planTrack(track, transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) set += (set.empty() ? "" : " ") + std::to_string(plan.draws[d].scene);
    }
    return set;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    const char* dumpFolder = nullptr;
    int repeatTime = -1, repeatCount = 0;
    std::vector<int> dumpTimes;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: bench_frames [--repeat T N] [--dump DIR T...]\n"
                "  --repeat T N   draw the frame at production time T (clock units) N times and\n"
                "                 report its mean CPU cost (for profiling one scene)\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 2 < argc) {
            repeatTime = std::atoi(argv[++i]);
            repeatCount = std::atoi(argv[++i]);
        }
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
            dumpFolder = argv[++i];
            while (i + 1 < argc) dumpTimes.push_back(std::atoi(argv[++i]));
        }
    }
    headlessReset();
    shellState = ShellState{};
    if (!createWindow(windowTitle, 640, 480, 32, false)) {
        std::fprintf(stderr, "bench_frames: no headless GL context\n");
        return 1;
    }
    const double startCpu = cpuMilliseconds(), startWall = wallMilliseconds();
    startUp();
    std::printf("start-up: %.1f ms CPU, %.1f ms wall\n", cpuMilliseconds() - startCpu, wallMilliseconds() - startWall);

    if (repeatTime >= 0) {
        const double before = cpuMilliseconds();
        for (int k = 0; k < repeatCount; k++) {
            renderFrame(static_cast<float>(repeatTime));
            glFinish();
            platformSwapBuffers(shellState.device);
        }
        std::printf("t=%d (%s): %.2f ms CPU per frame over %d frames\n", repeatTime, sceneSet(repeatTime).c_str(),
                    (cpuMilliseconds() - before) / repeatCount, repeatCount);
        return 0;
    }

    const int fps = 60;
    std::vector<double> cost;
    std::map<std::string, std::vector<double>> byScenes;
    std::vector<uint8_t> pixels(640 * 480 * 4);
    size_t nextDump = 0;
    std::sort(dumpTimes.begin(), dumpTimes.end());
    for (int n = 0;; n++) {
        const int t = n * 100 / fps;
        if (t >= productionEnd()) break;
        const double before = cpuMilliseconds();
        renderFrame(static_cast<float>(t));
        glFinish();
        const double spent = cpuMilliseconds() - before;
        cost.push_back(spent);
        byScenes[sceneSet(static_cast<float>(t))].push_back(spent);
        while (dumpFolder && nextDump < dumpTimes.size() && dumpTimes[nextDump] <= t) {
            glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            const std::string path =
                std::string(dumpFolder) + "/frame-" + std::to_string(dumpTimes[nextDump]) + ".rgba";
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(pixels.data(), 1, pixels.size(), f);
                std::fclose(f);
            }
            nextDump++;
        }
        platformSwapBuffers(shellState.device);
    }
    const double worst = *std::max_element(cost.begin(), cost.end());
    std::printf("frames: %zu at %d fps; CPU per frame (process, all rasteriser threads):\n", cost.size(), fps);
    std::printf("  median %.2f ms   p99 %.2f ms   worst %.2f ms   over 16.7 ms: %ld\n", percentile(cost, 0.5),
                percentile(cost, 0.99), worst,
                static_cast<long>(std::count_if(cost.begin(), cost.end(), [](double c) { return c > 16.7; })));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::vector<std::pair<double, std::string>> sets;
    for (const auto& [set, values] : byScenes) sets.push_back({percentile(values, 0.5), set});
    std::sort(sets.rbegin(), sets.rend());
    std::printf("scenes drawn (track order)   frames   median    p99     worst (ms)\n");
    for (const auto& [median, set] : sets) {
        const std::vector<double>& values = byScenes[set];
        std::printf("  %-26s %6zu  %7.2f  %7.2f  %7.2f\n", set.c_str(), values.size(), median, percentile(values, 0.99),
                    *std::max_element(values.begin(), values.end()));
    }
    return 0;
}
