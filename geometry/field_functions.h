// Scalar fields over the sampling cube [-1, 1]^3. The polygonizer marks samples
// below its level as inside. A field reads the parameters it is handed and the
// lookup tables, nothing else, so one function serves several shapes and two
// parameter sets never disturb each other.
#pragma once

// What a field reads besides the point: p1..p3 shape every field that takes
// parameters; q1..q3 only the two-centre fields (fieldTwinBlobs, fieldRing).
struct FieldParameters {
    float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
    float q1 = 0.0f, q2 = 0.0f, q3 = 0.0f;
};

using FieldFunction = float (*)(const FieldParameters& f, float x, float y, float z);

constexpr int fieldFunctionCount = 14;
// Indexed by the field function number of the isosurface records and field objects.
extern const FieldFunction fieldFunctions[fieldFunctionCount];

// Swirl (entry 13): 0 at y = +-1; reads p1 (phase) and p2 (height offset).
float fieldH(const FieldParameters& f, float x, float y, float z);
// Three rings (entry 5): reads p1, p2 (the tilted pair) and p3 (the flat ring's radius^2).
float fieldG(const FieldParameters& f, float x, float y, float z);
// Two blobs: one at p, one offset from it by q.
float fieldTwinBlobs(const FieldParameters& f, float x, float y, float z);
// A ring of radius^2 about p3 + 0.45, tilted by (p1, p2) and turned in xz by (q1, q2).
float fieldRing(const FieldParameters& f, float x, float y, float z);
// Wobbling cubes; reads p1 and p2.
float fieldWobbleCubes(const FieldParameters& f, float x, float y, float z);
