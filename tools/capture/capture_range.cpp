#include "tools/capture/capture_range.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

int32_t frameTime(const CaptureRange& range, int64_t n) {
    return range.from + static_cast<int32_t>(n * 100 / range.fps);
}

int64_t frameCount(const CaptureRange& range) {
    if (range.to <= range.from) return 0;
    // n * 100 / fps >= to - from holds first at n = ceil((to - from) * fps / 100).
    return (static_cast<int64_t>(range.to - range.from) * range.fps + 99) / 100;
}

int64_t leadInFrames(const CaptureRange& range) { return (static_cast<int64_t>(range.from) * range.fps + 99) / 100; }

bool parseSeconds(const char* text, int32_t* clockUnits) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text, &end);
    if (errno || !end || *end || end == text || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) return false;
    const double hundredths = seconds * 100.0;
    const double whole = std::nearbyint(hundredths);
    // Decimal text such as 0.07 is not exact in binary; allow the rounding of the parse only.
    if (std::fabs(hundredths - whole) > 1e-6) return false;
    *clockUnits = static_cast<int32_t>(whole);
    return true;
}
