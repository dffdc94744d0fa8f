// The production script: its 14 scene descriptors with their object groups and
// camera curves, its four tracks, its transition curve, and the record that hands
// them to the timeline. Pure data; the timeline reads it as it is given.
#pragma once

#include "timeline/curves.h"
#include "timeline/scenes.h"
#include "timeline/script.h"
#include "timeline/tracks.h"

// The scene table: scene n (1..14) is entry n - 1 (scene_table.cpp).
extern const SceneDescriptor* const sceneTable[sceneCount];
// The tracks, drawn in this order (track_table.cpp).
constexpr int trackCount = 4;
extern const Track tracks[trackCount];
extern const Curve transitionCurve;  // F: 0 to 2.0 over entry times 0 to 256

// All of the above, as the timeline takes it.
extern const Script productionScript;
