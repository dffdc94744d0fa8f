// The isosurface trail: a persistent sample grid that fades a little and gains
// the current shape of an animated field at every draw, polygonized into the
// object's mesh. IsoTrail itself is declared in behaviours/catalogue.h.
#pragma once

#include "geometry/field_grid.h"

// Sets the field parameters for scene time t and adds the field to the grid.
using FieldAnimation = void (*)(FieldGrid& grid, float t);

struct IsoTrailAnimation {
    FieldAnimation animate;
    float fading;  // kept per draw: after n draws a sample holds fading^n of what was added
};

constexpr int isoTrailAnimationCount = 2;
// Indexed by IsoTrail's argument: 0 TwinBlobMotion (0.97), 1 SpinningRingMotion (0.9).
extern const IsoTrailAnimation isoTrailAnimations[isoTrailAnimationCount];

constexpr int isoTrailGrid = 3;       // fieldGrids entry: 32^3 cells, kept between draws
constexpr int isoTrailMaterial = 18;  // texture slot: two passes, slots 18 and 19

// Two blobs on Lissajous paths sharing their z: fieldQ := B - A, adds fieldTwinBlobs at A.
void TwinBlobMotion(FieldGrid& grid, float t);
// A ring turning about y: fieldQ[0..1] := (sin, cos)(0.011 t), fieldQ[2] kept; adds
// fieldRing with p = (sin a, cos a, 0.25 sin(0.062 t)), a = 0.015 t.
void SpinningRingMotion(FieldGrid& grid, float t);
