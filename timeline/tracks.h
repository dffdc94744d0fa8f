// The layered tracks of timed entries and the production's end.
#pragma once

#include "timeline/scenes.h"

#include <cstdint>

struct Curve;
struct Script;

enum : uint8_t {
    TrackEnd = 0x01,  // the end entry: never current
    TransitionPushRight = 0x02,
    TransitionPushDown = 0x04,
    TransitionSwingIn = 0x08,
    TransitionPushUp = 0x10,
};

// One 8-byte entry as stored in the script.
struct TrackEntry {
    uint8_t scene;   // 1..14; 0 draws nothing while current
    uint8_t flags;   // TrackEnd or transition bits; 0 for a plain cut
    uint16_t start;  // script units of 40 ms (4 clock units)
    int16_t offset;  // scene time offset, script units
    int16_t speed;   // scene time rate in 1/256 (256 = real time)
};
static_assert(sizeof(TrackEntry) == 8, "entries are stored as 8 bytes");

// A track: entries in ascending start order from 0, closed by a TrackEnd entry.
using Track = const TrackEntry*;

// Derives the production's end from the script's track 0: 4 × the start of its end
// entry, in clock units (stays 0 when track 0 has only its end entry).
void computeProductionEnd(const Script& script);
// The end computeProductionEnd found, clock units; 0 before it ran.
float productionEnd();

// The current entry at t (clock units) and the one before it (itself for the first).
// The last real entry stays current for ever; a track of only its end entry has none.
struct TrackChoice {
    const TrackEntry* current;  // null for a track with no real entry
    const TrackEntry* previous;
};
TrackChoice chooseEntry(Track track, float t);
// Time into the current entry: (t - 4 start) x speed / 256 (4: clockUnitsPerScriptUnit).
float entryTime(const TrackEntry& entry, float t);

// The placement a transition gives the incoming and the outgoing view at entry time u.
struct Placement {
    float offsetX, offsetY, distance;
};
struct TransitionPlacement {
    Placement incoming, outgoing;
};
// transition is the script's transition curve.
TransitionPlacement transitionPlacement(const Curve& transition, uint8_t flags, float u);

// What a track draws at t, in drawing order: during a transition the outgoing scene
// first, then the current one. Pure arithmetic; evaluateTrack carries it out.
struct SceneDraw {
    int scene;        // 1..14
    float sceneTime;  // clock units, handed to updateCamera and drawScene
    Placement placement;
    bool outgoing;  // the outgoing scene of a transition (SceneDrawContext::outgoingScene)
};
struct TrackPlan {
    int entry;        // index of the current entry, -1 when the track has none
    int scene;        // the current entry's scene (0 draws nothing)
    float sceneTime;  // the current entry's scene time
    int drawCount;    // 0 to 2
    SceneDraw draws[2];
};
TrackPlan planTrack(Track track, const Curve& transition, float t);

// Picks the track's entry at t, places, animates and draws its scene (and, during a
// transition, the outgoing scene first). lastTrack: the frame's last track, whose
// last scene draw ends the frame; ownDraws: the script's (SceneDrawContext).
void evaluateTrack(Track track, const Curve& transition, float t, bool lastTrack,
                   OwnDraws (*ownDraws)(Behaviour routine));
// Every track of the script at t, in order: later tracks draw over earlier ones
// (first the glyph atlas, if start-up could not bake it).
void drawTracks(const Script& script, float t);
// A frame at t that nobody sees: the same placements and cameras as drawTracks, and
// only the behaviours that keep state, run in the same order (stepScene), so that
// the frames drawn afterwards come out as if every frame had been drawn. No GL.
void stepTracks(const Script& script, float t);
