// The pieces of the swirl field fieldH, shared by the point functions and the slab
// evaluators so that both run the very same arithmetic:
//   fieldH(x, y, z) = swirlValue(e, swirlSine(p1, e), swirlCosine(p2, y), y, z), e = swirlFalloff(x, z).
#pragma once

#include "geometry/field_functions.h"
#include "geometry/lookup_tables.h"
#include "geometry/state.h"

#include <cmath>

inline float swirlFalloff(float x, float z) { return falloffFrom(geometryState.falloffTable, x * x + z * z); }
// The library's double sine and cosine of the single-precision angles.
// p1 is the swirl's phase, p2 its height offset (FieldParameters).
inline double swirlSine(float p1, float e) { return std::sin(static_cast<double>(4.0f * (e + p1))); }
inline double swirlCosine(float p2, float y) { return std::cos(static_cast<double>(8.0f * (y + p2))); }
// swirlValue from its factors already widened: twoE = 2e, zUp = z + 1 and taper =
// 1 - y^2, each taken in single precision; loops hoist them out of the inner loop.
inline double swirlValueOf(double twoE, double sine, double cosine, double zUp, double taper) {
    const double twist = sine * cosine - 1.25;
    return (twoE + zUp * twist) * taper;
}
inline float swirlValue(float e, double sine, double cosine, float y, float z) {
    return static_cast<float>(swirlValueOf(2.0f * e, sine, cosine, z + 1.0f, 1.0f - y * y));
}
