// Frame times of a run, for --stats: kept in a fixed histogram, so that a run of
// any length never allocates in its frames.
#pragma once

#include <chrono>
#include <cstdint>

struct FrameStats {
    static constexpr int binsPerMillisecond = 10;               // 0.1 ms bins
    static constexpr int binCount = 1000 * binsPerMillisecond;  // up to 1 s; longer frames go in the last
    uint32_t bins[binCount] = {};
    int64_t frames = 0;
    int64_t slowFrames = 0;  // over 16.7 ms: a frame missed at 60 frames a second
    double worstMs = 0.0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// Records the frame just drawn: the time since the previous one (or since the
// record was made), the loop's whole pass with its messages and swap.
void countFrame(FrameStats* stats);
// A pass that draws nothing: the next frame's time counts from now.
void skipFrame(FrameStats* stats);
// Records a frame of `ms` milliseconds.
void countFrameTime(FrameStats* stats, double ms);
// The time at or below which `fraction` (0..1) of the frames took, to 0.1 ms
// (the bin's upper edge, at most the worst frame); 0 without frames.
double frameTimePercentile(const FrameStats& stats, double fraction);
// One line on standard error: frames drawn, median, p99 and worst frame time, and
// the frames over 16.7 ms.
void printFrameStats(const FrameStats& stats);
