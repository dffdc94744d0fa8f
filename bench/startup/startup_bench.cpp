// Start-up cost: window and context, the whole content build, and the first frame
// (which bakes what the first frame bakes), on the headless backend. Wall-clock
// milliseconds, best and median of several runs.
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "shell/window.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-28s best %8.2f ms   median %8.2f ms\n", what, times.front(), times[times.size() / 2]);
}

}  // namespace

int main() {
    const int runs = 5;
    std::vector<double> window, startUpTimes, firstFrame;
    for (int run = 0; run < runs; run++) {
        headlessReset();
        shellState = ShellState{};
        auto t0 = std::chrono::steady_clock::now();
        if (!createWindow(windowTitle, 640, 480, 32, false)) {
            std::fprintf(stderr, "bench_startup: no headless GL context\n");
            return 1;
        }
        window.push_back(millisecondsSince(t0));
        auto t1 = std::chrono::steady_clock::now();
        startUp();
        startUpTimes.push_back(millisecondsSince(t1));
        auto t2 = std::chrono::steady_clock::now();
        renderFrame(0.0f);
        glFinish();
        firstFrame.push_back(millisecondsSince(t2));
        destroyWindow();
    }
    report("window and context", window);
    report("startUp (content build)", startUpTimes);
    report("first frame", firstFrame);

    // The content build step by step, in start-up order, on a fresh context each run.
    const int stepCount = static_cast<int>(ContentStep::Count);
    std::vector<std::vector<double>> steps(stepCount);
    for (int run = 0; run < runs; run++) {
        headlessReset();
        shellState = ShellState{};
        if (!createWindow(windowTitle, 640, 480, 32, false)) return 1;
        for (int k = 0; k < stepCount; k++) {
            const ContentStep step = static_cast<ContentStep>(k);
            auto t = std::chrono::steady_clock::now();
            buildContentSteps(step, step, ContentOptions{});
            glFinish();
            steps[k].push_back(millisecondsSince(t));
        }
        destroyWindow();
    }
    std::printf("content build by step:\n");
    for (int k = 0; k < stepCount; k++) report(contentStepName(static_cast<ContentStep>(k)), steps[k]);
    return 0;
}
