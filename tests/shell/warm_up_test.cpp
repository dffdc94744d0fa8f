// The warm-up frames meet every scene the tracks ever draw, incoming or outgoing, on
// every track that draws it, before the production's end. (That they leave no
// trace in the frames after them is the pinned frames' test: those are drawn
// after a start-up that warms up, against references drawn before it existed.)
#include "script/production_script.h"
#include "shell/production.h"
#include "timeline/script.h"
#include "timeline/tracks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// (track, scene) for every scene a track draws at t.
std::set<std::pair<int, int>> drawnAt(float t) {
    std::set<std::pair<int, int>> drawn;
    for (int k = 0; k < productionScript.trackCount; k++) {
        const TrackPlan plan = planTrack(productionScript.tracks[k], *productionScript.transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) drawn.insert({k, plan.draws[d].scene});
    }
    return drawn;
}

}  // namespace

TEST(WarmUp, ItsFramesDrawEverySceneOfEveryTrack) {
    computeProductionEnd(productionScript);
    std::set<std::pair<int, int>> production, warmed;
    for (int t = 0; t < productionEnd(); t++) {
        const auto drawn = drawnAt(static_cast<float>(t));
        production.insert(drawn.begin(), drawn.end());
    }
    const std::vector<float> times = warmUpTimes();
    ASSERT_FALSE(times.empty());
    for (size_t k = 0; k < times.size(); k++) {
        EXPECT_LT(times[k], productionEnd());
        if (k > 0) {
            EXPECT_LT(times[k - 1], times[k]) << "the times ascend, each once";
        }
        const auto drawn = drawnAt(times[k]);
        warmed.insert(drawn.begin(), drawn.end());
    }
    for (const auto& [track, scene] : production)
        EXPECT_TRUE(warmed.count({track, scene})) << "no warm-up frame draws scene " << scene << " on track " << track;
}
