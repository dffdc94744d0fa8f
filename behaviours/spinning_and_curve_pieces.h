// Spinning and curve-driven objects (declared in behaviours/catalogue.h); their
// keyframe curves are private to spinning_and_curve_pieces.cpp.
#pragma once

#include "behaviours/catalogue.h"
