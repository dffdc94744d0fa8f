// What the timeline takes from a production script: its scenes, its tracks and the
// curve its transitions follow. The script itself (script/) is data above this
// folder; the shell hands it down, and nothing here names its tables.
#pragma once

#include "timeline/curves.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"

struct Script {
    const SceneDescriptor* const* scenes;  // sceneCount entries: scene n (1..sceneCount) is scenes[n - 1]
    const Track* tracks;                   // drawn in this order, later ones over earlier ones
    int trackCount;
    const Curve* transitionCurve;  // F: 0 to 2.0 over a transition's entry time
    // Whether a behaviour carries state from one draw to the next (its object's
    // fields, its group's, or the generator's sequence), so that stepTracks must run
    // it; every other behaviour is a function of scene time alone.
    bool (*keepsState)(Behaviour routine);
    // What a behaviour draws by itself, beside its object's mesh: the draw culling
    // asks whether any of it tests depth (draw_culling.h). Null: anything.
    OwnDraws (*ownDraws)(Behaviour routine);
};
