// Marching-cubes polygonizer: samples a field (or a grid's stored values) on a
// grid over [-1, 1]^3 and rebuilds a mesh of the store inside the vertex slots and
// index array it already owns.
#pragma once

#include "geometry/field_functions.h"
#include "geometry/field_grid.h"
#include "geometry/mesh_store.h"

// scale takes field coordinates to vertex positions; a negative scale mirrors the
// mesh through the origin (turning it inside out).

// Samples f with parameters (+ 0.00001) at every grid point and rebuilds the mesh:
// vertices from firstVertex on, at most vertexCount - 1 of them, and at most
// indexCapacity - 3 indices. Running out leaves indexCount 0 (nothing drawn);
// vertices and grid entries already written stay.
void polygonizeField(FieldGrid& grid, Mesh& mesh, FieldFunction f, float level, const FieldParameters& parameters,
                     float scale);
// The same from the grid's stored values (nothing added); normals come from
// differences of stored values.
void polygonizeGrid(FieldGrid& grid, Mesh& mesh, float level, float scale);
// Multiplies every sampled value ((nx + 1)(ny + 1)(nz + 1) of them) by factor.
void scaleGrid(FieldGrid& grid, float factor);
// Adds f with parameters at every sampled point to its value.
void addFieldToGrid(FieldGrid& grid, FieldFunction f, const FieldParameters& parameters);

// Vertex at field point (x, y, z) into slot: texCoord (x, y), position scale *
// (x, y, z), normal half a unit toward falling f (forward differences of 0.001).
void fieldVertex(int slot, FieldFunction f, const FieldParameters& parameters, float scale, float x, float y, float z);
// The same from stored values: differences toward the +x, +y, +z neighbours of
// sample s (by array position), taken at s rather than at the vertex.
void gridVertex(int slot, const FieldGrid& grid, int s, float scale, float x, float y, float z);
