// View-anchored panels and overlays: their curves and the pure arithmetic behind
// them, so that tests and tools can check poses and alphas without GL. The
// behaviours themselves are declared in behaviours/catalogue.h.
#pragma once

#include "timeline/curves.h"

#include <cstdint>

// The flash: lit at every period start (272/256), dark from key time 16 on.
extern const Curve flashCurve;
// The flash that stays lit: 272/256 from key time 0 to the period end (128).
extern const Curve flashHoldCurve;
// The sliding panel's rest (2.0) and its stay near 1.05 between key times 50 and 330.
extern const Curve slideCurve;

// trunc(255 x curve value at t), clamped to 0..255: the overlay's alpha.
uint8_t flashAlpha(const Curve& curve, float t);
// The pair's slide in anchored units before the -0.8 factor: both curves summed,
// plus 1.5 for the mesh-32 panel.
float panelPairSlide(uint16_t mesh, float t);
// The travelling wave's alpha for a vertex at height y: clamp(60 + trunc(55 sin(3y + 0.05t))),
// always within 5..115.
uint8_t alphaWave(float y, float t);
