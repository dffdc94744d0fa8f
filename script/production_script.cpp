#include "script/production_script.h"

// Address constants only: initialised before any code runs.
const Script productionScript = {sceneTable, tracks, trackCount, &transitionCurve};
