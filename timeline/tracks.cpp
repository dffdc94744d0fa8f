// Track evaluation: each frame every track picks its current entry at t, places its
// scene's view (and, during a transition, the outgoing scene's), animates the camera
// and draws. Later tracks draw over earlier ones.
#include "timeline/tracks.h"

#include "timeline/capture.h"
#include "timeline/curves.h"
#include "timeline/scenes.h"
#include "timeline/script.h"
#include "timeline/state.h"
#include "timeline/views.h"

#include <cmath>

namespace {

constexpr float transitionLength = 255.0f;  // entry time at which a transition is cut off
// Where a scene sits outside a transition; the pushes' incoming offsets, f - 2 and 2 - f, arrive
// here when f reaches 2.0.
constexpr Placement restingPlacement = {0.0f, 0.0f, 2.0f};

void place(int scene, const Placement& placement) {
    CameraRig& rig = timelineState.views[scene].rig;
    rig.placeOffsetX = placement.offsetX;
    rig.placeOffsetY = placement.offsetY;
    rig.placeDistance = placement.distance;
}

}  // namespace

// Walks to the TrackEnd entry, which must exist as nothing else stops the loop. An empty track 0
// leaves productionEnd as it was.
void computeProductionEnd(const Script& script) {
    const TrackEntry* entry = script.tracks[0];
    if (entry->flags & TrackEnd) return;
    for (entry++; !(entry->flags & TrackEnd); entry++) {}
    timelineState.productionEnd = clockUnitsPerScriptUnit * entry->start;
}

float productionEnd() { return timelineState.productionEnd; }

// Picks the entry whose half-open interval, from its start to the next entry's, holds t. With
// starts 0, 10 and 30 in script units of 4 clock units, t = 50 lies in 40..120 and gives the
// second entry, with the first as previous. A t in no interval ends on the last entry. While the
// first entry is current, previous is that same entry.
TrackChoice chooseEntry(Track track, float t) {
    if (track[0].flags & TrackEnd) return TrackChoice{nullptr, nullptr};
    const TrackEntry* cur = track;
    const TrackEntry* prev = track;
    while (!(cur[1].flags & TrackEnd)) {
        const TrackEntry* next = cur + 1;
        if (clockUnitsPerScriptUnit * cur->start <= t && t < clockUnitsPerScriptUnit * next->start) break;
        prev = cur;
        cur = next;
    }
    return TrackChoice{cur, prev};
}

// Speed 256 runs at clock rate: with start 10 and speed 128, t = 60 gives (60 - 40) * 128 / 256 =
// 10.
float entryTime(const TrackEntry& entry, float t) {
    return (t - clockUnitsPerScriptUnit * entry.start) * entry.speed / 256.0f;
}

// Flags may be combined. The tests run in order and a later one overwrites the fields it shares
// with an earlier one, so a swing's incoming offsetY replaces a push's.
TransitionPlacement transitionPlacement(const Curve& transition, uint8_t flags, float u) {
    TransitionPlacement p{restingPlacement, restingPlacement};
    const float f = evaluateCurve(transition, u);
    // Both scenes move together, 2.0 apart: f = 0.5 puts the incoming one at -1.5 and the outgoing
    // one at 0.5.
    if (flags & TransitionPushRight) {
        p.incoming.offsetX = f - 2.0f;
        p.outgoing.offsetX = f;
    }
    if (flags & TransitionPushDown) {
        p.incoming.offsetY = f - 2.0f;
        p.outgoing.offsetY = f;
    }
    if (flags & TransitionPushUp) {
        p.incoming.offsetY = 2.0f - f;
        p.outgoing.offsetY = -f;
    }
    // The incoming scene follows a quarter circle of radius 8: at u = 0 distance is 10 and offsetY
    // -8, and near u = 255 they are about 2.05 and 0, close to rest. The outgoing placement is not
    // touched.
    if (flags & TransitionSwingIn) {
        const double a = u * 0.006135742f;
        p.incoming.distance = static_cast<float>(8 * std::cos(a) + 2);
        p.incoming.offsetY = static_cast<float>(8 * std::sin(a) - 8);
    }
    return p;
}

// Only computes and writes no timeline state, so placing and drawing are left to visitTrack. An
// empty track returns entry -1 and no draws.
TrackPlan planTrack(Track track, const Curve& transition, float t) {
    TrackPlan plan{-1, 0, 0.0f, 0, {}};
    const TrackChoice choice = chooseEntry(track, t);
    if (!choice.current) return plan;
    const TrackEntry& cur = *choice.current;
    const TrackEntry& prev = *choice.previous;
    const float u = entryTime(cur, t);
    plan.entry = static_cast<int>(choice.current - track);
    plan.scene = cur.scene;
    plan.sceneTime = clockUnitsPerScriptUnit * cur.offset + u;
    Placement incoming = restingPlacement;
    // The limit is in entry time, so speed shortens or stretches a transition: at speed 512 it
    // lasts 127.5 clock units.
    if (cur.flags != 0 && u < transitionLength) {
        const TransitionPlacement p = transitionPlacement(transition, cur.flags, u);
        incoming = p.incoming;
        // Coming from an empty entry there is no outgoing scene: nothing to draw.
        if (prev.scene) {
            // The outgoing scene runs on past its entry's end, by that entry's own speed and
            // offset, so its motion does not jump at the cut.
            const float prevTime = entryTime(prev, t) + clockUnitsPerScriptUnit * prev.offset;
            plan.draws[plan.drawCount++] = SceneDraw{prev.scene, prevTime, p.outgoing, true};
        }
    }
    // Added after the outgoing scene so that it draws over it. Scene 0 means an empty entry.
    if (cur.scene) plan.draws[plan.drawCount++] = SceneDraw{cur.scene, plan.sceneTime, incoming, false};
    return plan;
}

namespace {

// Every scene the track draws is placed before any of them is drawn; then each in
// turn gets its camera and is drawn (or stepped) under its context.
template <typename Visit>
void visitTrack(Track track, const Curve& transition, float t, bool lastTrack, OwnDraws (*ownDraws)(Behaviour routine),
                Visit visit) {
    const TrackPlan plan = planTrack(track, transition, t);
    for (int k = 0; k < plan.drawCount; k++) place(plan.draws[k].scene, plan.draws[k].placement);
    for (int k = 0; k < plan.drawCount; k++) {
        const SceneDraw& draw = plan.draws[k];
        updateCamera(draw.scene, draw.sceneTime);
        SceneDrawContext context;
        context.outgoingScene = draw.outgoing;
        // In a transition on the last track, only the second of the two draws is marked. If that
        // track draws nothing, no draw of the frame is.
        context.lastOfFrame = lastTrack && k == plan.drawCount - 1;
        context.ownDraws = ownDraws;
        visit(draw, context);
    }
}

}  // namespace

void evaluateTrack(Track track, const Curve& transition, float t, bool lastTrack,
                   OwnDraws (*ownDraws)(Behaviour routine)) {
    visitTrack(track, transition, t, lastTrack, ownDraws, [](const SceneDraw& draw, const SceneDrawContext& context) {
        drawScene(draw.scene, draw.sceneTime, context);
    });
}

// Takes the same path as drawTracks, so views are placed and cameras updated alike, but stepScene
// replaces the drawing.
void stepTracks(const Script& script, float t) {
    for (int k = 0; k < script.trackCount; k++) {
        visitTrack(script.tracks[k], *script.transitionCurve, t, k == script.trackCount - 1, script.ownDraws,
                   [&script](const SceneDraw& draw, const SceneDrawContext& context) {
                       stepScene(draw.scene, draw.sceneTime, script.keepsState, context);
                   });
    }
}

void drawTracks(const Script& script, float t) {
    // Baked at start-up unless the window was too small for the atlas square then.
    if (!timelineState.glyphAtlasDone) bakeGlyphAtlas();
    // The order matters twice: for what covers what, and because the last index marks the frame's
    // final draw.
    for (int k = 0; k < script.trackCount; k++)
        evaluateTrack(script.tracks[k], *script.transitionCurve, t, k == script.trackCount - 1, script.ownDraws);
}
