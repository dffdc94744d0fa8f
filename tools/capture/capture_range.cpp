#include "tools/capture/capture_range.h"

int32_t frameTime(const CaptureRange& range, int64_t n) {
    return range.from + static_cast<int32_t>(n * 100 / range.fps);
}

int64_t frameCount(const CaptureRange& range) {
    if (range.to <= range.from) return 0;
    // n * 100 / fps >= to - from holds first at n = ceil((to - from) * fps / 100).
    return (static_cast<int64_t>(range.to - range.from) * range.fps + 99) / 100;
}

int64_t leadInFrames(const CaptureRange& range) { return (static_cast<int64_t>(range.from) * range.fps + 99) / 100; }
