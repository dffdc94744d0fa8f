#include "script/production_script.h"

#include "behaviours/catalogue.h"

// Address constants only: initialised before any code runs.
const Script productionScript = {sceneTable,          tracks,           trackCount, &transitionCurve,
                                 behaviourKeepsState, behaviourOwnDraws};
