// Every piece of the timeline's mutable state. All of it belongs to the main thread
// (the audio thread touches only music/). The scene objects here also carry the
// behaviours' own per-object state (SceneObject::started and state).
#pragma once

#include "timeline/scenes.h"
#include "timeline/views.h"

#include <cstdint>

// --- Filled once at start-up, read-only afterwards.
extern float productionEnd;  // clock units: 4 × the start of track 0's end entry; 0 until computeProductionEnd

// --- Changes while frames are drawn. The arrays are allocated at start-up and
// never move; their contents change.
// viewCount views: viewTable[n] belongs to scene n, viewTable[0] is the root; the
// tracks place them and their cameras every frame.
extern View* viewTable;
extern SceneInstances* sceneInstances;  // sceneInstances[n - 1] for scene n; behaviours write their objects every frame
extern float viewZoom;                  // camZoom of the most recent setProjection (the scene being drawn)
extern bool drawingOutgoingScene;       // a track draws a transition's outgoing scene: shared meshes stay as they are
extern bool captureOpen;                // a capture square is being drawn into
extern bool glyphAtlasDone;             // the glyph atlas pass has run (once per run); reset by createViews
extern uint8_t* atlasReadbackImage;     // 128 x 128 RGBA: the atlas square as read back, once per glyph
extern uint8_t* atlasTileImage;         // 32 x 32 RGBA: one glyph's atlas tile; lies right after atlasReadbackImage
