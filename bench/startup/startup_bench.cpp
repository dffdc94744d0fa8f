// Start-up cost: window and context, the whole content build, and the first frame
// (which bakes what the first frame bakes), on the headless backend. Wall-clock
// milliseconds, CPU milliseconds (user + system, every thread of the process) and
// first touches of fresh pages (minor faults), best and median of several runs.
// A first touch costs what the machine's page tables make it cost (microseconds
// under a virtual machine's shadow tables), so the bench measures that too.
#include "platform/headless/headless.h"
#include "render/render.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "shell/window.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Mark {
    std::chrono::steady_clock::time_point wall;
    double cpu;     // ms of user + system time of the whole process
    double faults;  // minor page faults of the whole process
};

Mark now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {std::chrono::steady_clock::now(), ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(usage.ru_minflt)};
}

struct Times {
    std::vector<double> wall, cpu, faults;
    void add(const Mark& start) {
        const Mark end = now();
        wall.push_back(std::chrono::duration<double, std::milli>(end.wall - start.wall).count());
        cpu.push_back(end.cpu - start.cpu);
        faults.push_back(end.faults - start.faults);
    }
};

void report(const char* what, Times times) {
    std::sort(times.wall.begin(), times.wall.end());
    std::sort(times.cpu.begin(), times.cpu.end());
    std::sort(times.faults.begin(), times.faults.end());
    const size_t middle = times.wall.size() / 2;
    std::printf("%-30s wall best %7.2f median %7.2f ms   cpu best %7.2f median %7.2f ms   faults %6.0f\n", what,
                times.wall.front(), times.wall[middle], times.cpu.front(), times.cpu[middle], times.faults[middle]);
}

// CPU microseconds per first write to a fresh 4 KiB page: the median of several
// fresh 8 MiB blocks, written one word per page and never freed in between (so
// each comes from memory the process has not touched).
double firstTouchMicroseconds() {
    constexpr size_t pageBytes = 4096, pages = 2048;
    std::vector<double> costs;
    for (int k = 0; k < 7; k++) {
        auto* block = static_cast<volatile char*>(std::malloc(pages * pageBytes));
        if (!block) break;
        const Mark start = now();
        for (size_t p = 0; p < pages; p++) block[p * pageBytes] = 1;
        const Mark end = now();
        costs.push_back((end.cpu - start.cpu) * 1000.0 / pages);
    }
    if (costs.empty()) return 0.0;
    std::sort(costs.begin(), costs.end());
    return costs[costs.size() / 2];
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
        renderFinish();
        firstFrame.add(t2);
        destroyWindow();
    }
    report("window and context", window);
    report("startUp (content build, warm-up frames)", startUpTimes);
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
            renderFinish();
            steps[k].add(t);
        }
        destroyWindow();
    }
    std::printf("content build by step:\n");
    for (int k = 0; k < stepCount; k++) report(contentStepName(static_cast<ContentStep>(k)), steps[k]);
    std::printf("first touch of a fresh page: %.2f us of CPU\n", firstTouchMicroseconds());
    return 0;
}
