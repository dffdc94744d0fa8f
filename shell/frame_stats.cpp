/*
 * Sorts the time between frames into histogram bins as the run goes and reads percentiles back by
 * adding the bins up from the shortest.
 */
#include "shell/frame_stats.h"

#include <cmath>
#include <cstdio>

void countFrameTime(FrameStats* stats, double ms) {
    // Rounding up and subtracting one puts a time on a bin's upper edge into that bin: 2.0 ms
    // gives 20 - 1 = 19, whose edge is 2.0. A time of 0 gives -1, hence the clamp.
    int bin = static_cast<int>(std::ceil(ms * FrameStats::binsPerMillisecond)) - 1;
    if (bin < 0) bin = 0;
    if (bin >= FrameStats::binCount) bin = FrameStats::binCount - 1;
    stats->bins[bin]++;
    stats->frames++;
    if (ms > 16.7) stats->slowFrames++;
    if (ms > stats->worstMs) stats->worstMs = ms;
}

void countFrame(FrameStats* stats) {
    // One reading ends this frame and starts the next, so no time is lost between them.
    const auto now = std::chrono::steady_clock::now();
    countFrameTime(stats, std::chrono::duration<double, std::milli>(now - stats->last).count());
    stats->last = now;
}

void skipFrame(FrameStats* stats) { stats->last = std::chrono::steady_clock::now(); }

double frameTimePercentile(const FrameStats& stats, double fraction) {
    if (stats.frames == 0) return 0.0;
    // The smallest bin by which at least that share of the frames is counted.
    const double wanted = std::ceil(fraction * static_cast<double>(stats.frames));
    int64_t seen = 0;
    for (int bin = 0; bin < FrameStats::binCount; bin++) {
        seen += stats.bins[bin];
        // The test for zero matters when fraction is 0: wanted is then 0 and an empty first bin
        // would otherwise answer.
        if (static_cast<double>(seen) < wanted || seen == 0) continue;
        // The bin's upper edge, but never past the worst frame (which the last bin,
        // open-ended, always gives).
        const double edge = static_cast<double>(bin + 1) / FrameStats::binsPerMillisecond;
        return bin + 1 < FrameStats::binCount && edge < stats.worstMs ? edge : stats.worstMs;
    }
    return stats.worstMs;
}

void printFrameStats(const FrameStats& stats) {
    std::fprintf(stderr,
                 "isoline: %lld frames drawn; frame time median %.1f ms, p99 %.1f ms, worst %.1f ms; "
                 "%lld over 16.7 ms\n",
                 static_cast<long long>(stats.frames), frameTimePercentile(stats, 0.5),
                 frameTimePercentile(stats, 0.99), stats.worstMs, static_cast<long long>(stats.slowFrames));
    std::fflush(stderr);
}
