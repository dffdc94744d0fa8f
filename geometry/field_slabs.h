// Whole-slab evaluation of the fields that are polygonized every frame. A slab
// evaluator computes the terms that depend on one coordinate only once per row or
// column, and gives bit for bit the values the point function gives.
#pragma once

#include "geometry/field_functions.h"

// Writes f(xs[i], ys[j], z) to out[j * columns + i] for the grid's columns and rows.
using FieldSlabFunction = void (*)(const float* xs, int columns, const float* ys, int rows, float z, float* out);

// The slab evaluator of f, or none when f has no faster form than point by point.
FieldSlabFunction fieldSlabFunction(FieldFunction f);
