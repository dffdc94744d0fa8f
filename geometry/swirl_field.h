// The pieces of the swirl field fieldH, shared by the point functions and the slab
// evaluators so that both run the very same arithmetic:
//   fieldH(x, y, z) = swirlValue(e, swirlSine(e), swirlCosine(y), y, z), e = swirlFalloff(x, z).
#pragma once

#include "geometry/field_functions.h"
#include "geometry/lookup_tables.h"
#include "geometry/state.h"

#include <cmath>

inline float swirlFalloff(float x, float z) { return falloffFrom(geometryState.falloffTable, x * x + z * z); }
// The library's double sine and cosine of the single-precision angles.
inline double swirlSine(float e) { return std::sin(static_cast<double>(4.0f * (e + geometryState.fieldP[0]))); }
inline double swirlCosine(float y) { return std::cos(static_cast<double>(8.0f * (y + geometryState.fieldP[1]))); }
inline float swirlValue(float e, double sine, double cosine, float y, float z) {
    const double twist = sine * cosine - 1.25;
    return static_cast<float>((2.0f * e + (z + 1.0f) * twist) * (1.0f - y * y));
}
