// The isosurface trail: a persistent sample grid that fades a little and gains
// the current shape of an animated field at every draw, polygonized into the
// object's mesh. IsoTrail itself is declared in behaviours/catalogue.h.
#pragma once

#include "geometry/field_functions.h"
#include "geometry/field_grid.h"

// Adds the animation's field with its parameters at scene time t to the grid and
// returns those parameters.
using FieldAnimation = FieldParameters (*)(FieldGrid& grid, float t);

struct IsoTrailAnimation {
    FieldAnimation animate;
    float fading;  // kept per draw: after n draws a sample holds fading^n of what was added
};

constexpr int isoTrailAnimationCount = 2;
// Indexed by IsoTrail's argument: 0 TwinBlobMotion (0.97), 1 SpinningRingMotion (0.9).
extern const IsoTrailAnimation isoTrailAnimations[isoTrailAnimationCount];

constexpr int isoTrailGrid = 3;       // fieldGrids entry: 32^3 cells, kept between draws
constexpr int isoTrailMaterial = 18;  // texture slot: two passes, slots 18 and 19

// Two blobs on Lissajous paths sharing their z: adds fieldTwinBlobs with p = A, q = B - A.
FieldParameters TwinBlobMotion(FieldGrid& grid, float t);
// A ring turning about y: adds fieldRing with p = (sin a, cos a, 0.25 sin(0.062 t)),
// a = 0.015 t, and (q1, q2) = (sin, cos)(0.011 t); q3 is 0 (fieldRing reads none).
FieldParameters SpinningRingMotion(FieldGrid& grid, float t);
