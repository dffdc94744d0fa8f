// The production script's tables beyond the tracks: the 14 scene descriptors with
// their object groups, the camera curves and the transition curve.
#pragma once

#include "timeline/curves.h"
#include "timeline/scenes.h"

extern const Curve transitionCurve;  // F: 0 to 2.0 over entry times 0 to 256
