// Scalar fields over the sampling cube [-1, 1]^3. The polygonizer marks samples
// below its level as inside. Fields read the shared parameters fieldP (and two of
// them fieldQ, both in geometry/state.h) and the lookup tables; they keep no other
// state.
#pragma once

using FieldFunction = float (*)(float x, float y, float z);

constexpr int fieldFunctionCount = 14;
// Indexed by the field function number of the isosurface records and field objects.
extern const FieldFunction fieldFunctions[fieldFunctionCount];

// Sets q(k + 1) (k 0..2), the second centre of fieldTwinBlobs or the turn of
// fieldRing; it keeps its value until set again.
void setFieldQ(int k, float value);

// Swirl (entry 13): 0 at y = +-1; reads p1 (phase) and p2 (height offset).
float fieldH(float x, float y, float z);
// Three rings (entry 5): reads p1, p2 (the tilted pair) and p3 (the flat ring's radius^2).
float fieldG(float x, float y, float z);
// Two blobs: one at p, one offset from it by q.
float fieldTwinBlobs(float x, float y, float z);
// A ring of radius^2 about p3 + 0.45, tilted by (p1, p2) and turned in xz by (q1, q2).
float fieldRing(float x, float y, float z);
// Wobbling cubes; reads p1 and p2.
float fieldWobbleCubes(float x, float y, float z);
