// Clocks for the frame benchmarks: wall and CPU milliseconds, the threads of the
// process split into the main thread, the rasteriser's (named llvmpipe-N by the
// driver) and the rest, and a percentile over a sample.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

inline double clockMilliseconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The kernel's CPU clock of one thread of this process, by thread id (as the C
// library builds pthread_getcpuclockid's, which needs a pthread_t we do not have).
inline clockid_t threadCpuClock(pid_t tid) { return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6); }

struct ProcessThreads {
    pid_t main = 0;
    std::vector<pid_t> raster, other;
};

// Call after the GL context exists: the driver starts its threads with it.
inline ProcessThreads findThreads() {
    ProcessThreads threads;
    threads.main = static_cast<pid_t>(gettid());
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return threads;
    while (dirent* entry = readdir(dir)) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (tid <= 0 || tid == threads.main) continue;
        char path[64], name[32] = "";
        std::snprintf(path, sizeof path, "/proc/self/task/%d/comm", tid);
        if (FILE* f = std::fopen(path, "r")) {
            if (!std::fgets(name, sizeof name, f)) name[0] = 0;
            std::fclose(f);
        }
        (std::strncmp(name, "llvmpipe", 8) == 0 ? threads.raster : threads.other).push_back(tid);
    }
    closedir(dir);
    return threads;
}

inline double threadsCpu(const std::vector<pid_t>& tids) {
    double sum = 0;
    for (pid_t tid : tids) sum += clockMilliseconds(threadCpuClock(tid));
    return sum;
}

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}
