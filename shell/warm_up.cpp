// The unseen frames before the first: the driver makes its shaders for a combination
// of render state at the first draw that uses it, and the first frame of scenes 3
// and 8 took 20-25 ms more for that (a 37 ms frame at 58 s on two cores). Each
// scene shows the same objects whenever it is drawn, so a frame early in each
// scene's first entry and one in its middle (objects culled at the one may be drawn
// at the other) meet every state the production uses.
#include "shell/production.h"

#include "render/render.h"
#include "script/production_script.h"
#include "script/startup_table.h"
#include "timeline/script.h"
#include "timeline/tracks.h"

#include <algorithm>
#include <vector>

namespace {

// Into a transition, so that its outgoing scene is drawn too (clock units).
constexpr float intoEntry = 8.0f;

}  // namespace

std::vector<float> warmUpTimes() {
    std::vector<float> times;
    bool seen[256] = {};
    for (int k = 0; k < productionScript.trackCount; k++) {
        for (const TrackEntry* e = productionScript.tracks[k]; !(e->flags & TrackEnd); e++) {
            if (e->scene == 0 || seen[e->scene]) continue;
            seen[e->scene] = true;
            const float start = 4.0f * e->start, next = 4.0f * e[1].start;  // the end entry closes the last
            times.push_back(std::min(start + intoEntry, 0.5f * (start + next)));
            times.push_back(0.5f * (start + next));
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    times.erase(std::remove_if(times.begin(), times.end(), [](float t) { return !(t < productionEnd()); }),
                times.end());
    return times;
}

void warmUp() {
    for (float t : warmUpTimes()) renderFrame(t);
    renderFinish();
    rewindContent();
}
