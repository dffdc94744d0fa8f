// Start-up cost: window and context, the whole content build, and the first frame
// (which bakes what the first frame bakes), on the headless backend. Wall-clock
// milliseconds and CPU milliseconds (user + system, every thread of the process),
// best and median of several runs.
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Mark {
    std::chrono::steady_clock::time_point wall;
    double cpu;  // ms of user + system time of the whole process
};

double processCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Mark now() { return {std::chrono::steady_clock::now(), processCpuMilliseconds()}; }

struct Times {
    std::vector<double> wall, cpu;
    void add(const Mark& start) {
        const Mark end = now();
        wall.push_back(std::chrono::duration<double, std::milli>(end.wall - start.wall).count());
        cpu.push_back(end.cpu - start.cpu);
    }
};

void report(const char* what, Times times) {
    std::sort(times.wall.begin(), times.wall.end());
    std::sort(times.cpu.begin(), times.cpu.end());
    const size_t middle = times.wall.size() / 2;
    std::printf("%-30s wall best %7.2f median %7.2f ms   cpu best %7.2f median %7.2f ms\n", what, times.wall.front(),
                times.wall[middle], times.cpu.front(), times.cpu[middle]);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    Times window, startUpTimes, firstFrame;
    for (int run = 0; run < runs; run++) {
        headlessReset();
        shellState = ShellState{};
        const Mark t0 = now();
        if (!createWindow(windowTitle, 640, 480, 32, false)) {
            std::fprintf(stderr, "bench_startup: no headless GL context\n");
            return 1;
        }
        window.add(t0);
        const Mark t1 = now();
        startUp();
        startUpTimes.add(t1);
        const Mark t2 = now();
        renderFrame(0.0f);
        glFinish();
        firstFrame.add(t2);
        destroyWindow();
    }
    report("window and context", window);
    report("startUp (content build)", startUpTimes);
    report("first frame", firstFrame);

    // The content build step by step, in start-up order, on a fresh context each run.
    const int stepCount = static_cast<int>(ContentStep::Count);
    std::vector<Times> steps(stepCount);
    for (int run = 0; run < runs; run++) {
        headlessReset();
        shellState = ShellState{};
        if (!createWindow(windowTitle, 640, 480, 32, false)) return 1;
        for (int k = 0; k < stepCount; k++) {
            const ContentStep step = static_cast<ContentStep>(k);
            const Mark t = now();
            buildContentSteps(step, step, ContentOptions{});
            glFinish();
            steps[k].add(t);
        }
        destroyWindow();
    }
    std::printf("content build by step:\n");
    for (int k = 0; k < stepCount; k++) report(contentStepName(static_cast<ContentStep>(k)), steps[k]);
    return 0;
}
