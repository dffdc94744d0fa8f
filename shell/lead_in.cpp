// The frames before a late start: run, not drawn, at a fixed rate from 0.
#include "shell/production.h"

int64_t stepUpTo(int32_t until, int32_t fps, const std::function<bool(int64_t stepped)>& keepGoing) {
    int64_t m = 0;
    for (;; ++m) {
        const int64_t t = m * 100 / fps;
        if (t >= until) break;
        stepFrame(static_cast<float>(t));
        if (keepGoing && !keepGoing(m + 1)) return m + 1;
    }
    return m;
}
