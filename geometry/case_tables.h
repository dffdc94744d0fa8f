// The 256 cube configurations of the polygonizer, derived from a rule for the
// square faces so that two cells sharing a face always cut it the same way.
#pragma once

#include <cstdint>

// Corner n of a cell is offset ((n & 1), (n >> 1) & 1, (n >> 2) & 1) from corner 0.
// Per face: corners c0..c3 (c0/c3 and c1/c2 diagonal) and local edges e0..e3
// (e0 = c2-c3, e1 = c0-c2, e2 = c1-c3, e3 = c0-c1) as cube edge numbers.
extern const uint8_t faceCorners[6][4];
extern const uint8_t faceEdges[6][4];
// Per face code (8 in(c0) + 4 in(c1) + 2 in(c2) + in(c3)): up to two directed
// segments from local edge to local edge, 0xFF where there is none.
extern const uint8_t faceCaseTable[16][4];
// Per cube edge: its two corners, and where its vertex number lives: the holding
// sample's offset (di, dj, dk) from corner 0 and the axis (0 = edgeX, 1 = edgeY, 2 = edgeZ).
extern const uint8_t edgeCorners[12][2];
extern const uint8_t edgeHolder[12][4];

// Derives the cube cases from the face rules (no allocation, cannot fail): per
// configuration (bit n = corner n inside), [0] the triangle count (0..5), then three
// cube edge numbers per triangle, counter-clockwise seen from the inside side.
void deriveCubeCases();
// Configuration c's 16 bytes (c 0..255), as deriveCubeCases left them.
const uint8_t* cubeCase(int configuration);

// Derives the cube cases and creates the six shared grids; ends the process with
// status 1 if memory runs out.
void buildCaseTables();
