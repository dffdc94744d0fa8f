// Batched evaluation of the fields that are polygonized every frame (the swirls,
// numbers 9, 10 and 13). A batch shares the sines and cosines that several points
// have in common and gives bit for bit the values of the point function.
#pragma once

#include "geometry/field_functions.h"

// Writes f(xs[i], ys[j], z) to out[j * columns + i] for the grid's columns and rows.
using FieldSlabFunction = void (*)(const float* xs, int columns, const float* ys, int rows, float z, float* out);
// Writes f at (x, y, z), (x + step, y, z), (x, y + step, z) and (x, y, z + step) to out[0..3].
using FieldProbeFunction = void (*)(float x, float y, float z, float step, float out[4]);

// The batch forms of f, or none when f is evaluated point by point.
FieldSlabFunction fieldSlabFunction(FieldFunction f);
FieldProbeFunction fieldProbeFunction(FieldFunction f);
