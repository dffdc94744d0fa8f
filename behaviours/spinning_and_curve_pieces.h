// Spinning and curve-driven objects: the keyframe curves behind CurvePiece and
// CurveTumble (values in 1/256; evaluateCurve returns value / 256).
#pragma once

#include "behaviours/catalogue.h"

// Meshes 20 and 21: slide in x and z, period 500 script units.
extern const Curve pieceSlideX1;
extern const Curve pieceSlideZ1;
// Meshes 22 and 23: slide in x and z and a half turn (x 180 degrees), period 590.
extern const Curve pieceSlideX2;
extern const Curve pieceTurn2;
extern const Curve pieceSlideZ2;
// Meshes 24 and 25: a whole turn (x 180 degrees) and a slide in z, period 1590.
extern const Curve pieceTurn3;
extern const Curve pieceSlideZ3;
// CurveTumble's three angles, read at three offsets; period 90 (360 hundredths).
extern const Curve tumbleCurve;
