// The timeline's mutable state, defined in one place; timeline/state.h says what
// each item is and when it changes. Every initial value is a constant, so nothing
// here depends on the order in which the program's files are initialised.
#include "timeline/state.h"

// Filled once at start-up.
float productionEnd = 0.0f;

// Changes while frames are drawn.
View* viewTable = nullptr;
SceneInstances* sceneInstances = nullptr;
float viewZoom = 0.0f;
bool drawingOutgoingScene = false;
bool captureOpen = false;
bool glyphAtlasDone = false;
uint8_t* atlasReadbackImage = nullptr;
uint8_t* atlasTileImage = nullptr;
