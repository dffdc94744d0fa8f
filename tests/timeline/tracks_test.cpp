// Entry choice, scene times and transition placements on small test tracks, and the
// shipped script's layers at a few moments.
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "script/production_script.h"

#include <gtest/gtest.h>

namespace {

constexpr TrackEntry gaps[] = {
    // clang-format off
    {3, 0, 0, 0, 256},
    {0, 0, 10, 0, 256},      // a gap from t = 40
    {5, 0, 20, -16, 512},    // from t = 80, scene time -64 at twice the rate
    {0, TrackEnd, 25, 0, 0}, // its start does not end the last entry
    // clang-format on
};

TEST(ChooseEntry, ExactStartsGapsAndTheLastEntry) {
    struct {
        float t;
        int entry, scene;
        float sceneTime;
    } cases[] = {
        // clang-format off
        {0.0f, 0, 3, 0.0f},   {39.99f, 0, 3, 39.99f}, {40.0f, 1, 0, 0.0f},     {80.0f, 2, 5, -64.0f},
        {84.0f, 2, 5, -56.0f}, {100.0f, 2, 5, -24.0f}, {5000.0f, 2, 5, 9776.0f},
        // clang-format on
    };
    for (const auto& c : cases) {
        const TrackPlan plan = planTrack(gaps, transitionCurve, c.t);
        EXPECT_EQ(plan.entry, c.entry) << c.t;
        EXPECT_EQ(plan.scene, c.scene) << c.t;
        EXPECT_FLOAT_EQ(plan.sceneTime, c.sceneTime) << c.t;
        EXPECT_EQ(plan.drawCount, c.scene ? 1 : 0) << c.t;  // a gap draws nothing
    }
}

constexpr TrackEntry onlyEnd[] = {{0, TrackEnd, 100, 0, 0}};

TEST(ChooseEntry, ATrackOfOnlyItsEndDrawsNothing) {
    const TrackPlan plan = planTrack(onlyEnd, transitionCurve, 50.0f);
    EXPECT_EQ(plan.entry, -1);
    EXPECT_EQ(plan.drawCount, 0);
}

TEST(ProductionScript, EndsAt17376AndLayersAsScripted) {
    computeProductionEnd(productionScript);
    EXPECT_EQ(productionEnd(), 17376.0f);
    struct {
        float t;
        int scenes[trackCount];
        float times[trackCount];
    } cases[] = {
        // clang-format off
        {0.0f, {4, 0, 2, 12}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {5000.0f, {9, 0, 2, 0}, {656.0f, 624.0f, 5000.0f, 624.0f}},
        {8688.0f, {6, 0, 2, 12}, {360.0f, 4312.0f, 8688.0f, 0.0f}},   // the first cut into scene 6
        {13032.0f, {9, 0, 2, 11}, {360.0f, 8656.0f, 13032.0f, 0.0f}},  // scene 9 entered 90 units in; a flash
        {17375.0f, {3, 14, 2, 13}, {2895.0f, 1447.0f, 17375.0f, -0.5f}},
        // clang-format on
    };
    for (const auto& c : cases) {
        for (int k = 0; k < trackCount; k++) {
            const TrackPlan plan = planTrack(tracks[k], transitionCurve, c.t);
            EXPECT_EQ(plan.scene, c.scenes[k]) << "t " << c.t << " track " << k;
            EXPECT_FLOAT_EQ(plan.sceneTime, c.times[k]) << "t " << c.t << " track " << k;
        }
    }
}

// Each transition at entry time 128 (F = 0.5) on a track from scene 3 into scene 5.
TEST(Transitions, PlaceTheIncomingAndTheOutgoingScene) {
    struct {
        uint8_t flags;
        Placement incoming, outgoing;
    } cases[] = {
        {TransitionPushRight, {-1.5f, 0.0f, 2.0f}, {0.5f, 0.0f, 2.0f}},
        {TransitionPushDown, {0.0f, -1.5f, 2.0f}, {0.0f, 0.5f, 2.0f}},
        {TransitionPushUp, {0.0f, 1.5f, 2.0f}, {0.0f, -0.5f, 2.0f}},
        // a = 128 x 0.006135742: distance 8 cos a + 2, offset 8 sin a - 8
        {TransitionSwingIn, {0.0f, -2.3432767f, 7.6569853f}, {0.0f, 0.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        const TrackEntry track[] = {{3, 0, 0, 4, 256}, {5, c.flags, 10, 0, 256}, {0, TrackEnd, 500, 0, 0}};
        const TrackPlan plan = planTrack(track, transitionCurve, 168.0f);
        ASSERT_EQ(plan.drawCount, 2);
        const SceneDraw& out = plan.draws[0];
        const SceneDraw& in = plan.draws[1];
        EXPECT_EQ(out.scene, 3);
        EXPECT_TRUE(out.outgoing);
        EXPECT_FLOAT_EQ(out.sceneTime, 184.0f);  // 168 into the first entry, offset 4 units
        EXPECT_EQ(in.scene, 5);
        EXPECT_FALSE(in.outgoing);
        EXPECT_FLOAT_EQ(in.sceneTime, 128.0f);
        EXPECT_FLOAT_EQ(in.placement.offsetX, c.incoming.offsetX) << int(c.flags);
        EXPECT_FLOAT_EQ(in.placement.offsetY, c.incoming.offsetY) << int(c.flags);
        EXPECT_FLOAT_EQ(in.placement.distance, c.incoming.distance) << int(c.flags);
        EXPECT_FLOAT_EQ(out.placement.offsetX, c.outgoing.offsetX) << int(c.flags);
        EXPECT_FLOAT_EQ(out.placement.offsetY, c.outgoing.offsetY) << int(c.flags);
        EXPECT_FLOAT_EQ(out.placement.distance, c.outgoing.distance) << int(c.flags);
    }
}

TEST(Transitions, EndAt255AndNeedAnOutgoingScene) {
    const TrackEntry track[] = {{3, 0, 0, 0, 256}, {5, TransitionPushRight, 10, 0, 256}, {0, TrackEnd, 500, 0, 0}};
    EXPECT_EQ(planTrack(track, transitionCurve, 40.0f + 254.9f).drawCount, 2);
    const TrackPlan over = planTrack(track, transitionCurve, 40.0f + 255.0f);  // snapped to rest
    ASSERT_EQ(over.drawCount, 1);
    EXPECT_FLOAT_EQ(over.draws[0].placement.offsetX, 0.0f);
    // From an empty entry there is nothing to push out: only the incoming scene.
    const TrackEntry fromGap[] = {{0, 0, 0, 0, 256}, {5, TransitionPushRight, 10, 0, 256}, {0, TrackEnd, 500, 0, 0}};
    const TrackPlan plan = planTrack(fromGap, transitionCurve, 104.0f);
    ASSERT_EQ(plan.drawCount, 1);
    EXPECT_EQ(plan.draws[0].scene, 5);
    EXPECT_FLOAT_EQ(plan.draws[0].placement.offsetX, -1.75f);
}

}  // namespace
