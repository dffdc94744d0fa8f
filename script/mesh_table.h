// The production's mesh generator table and every parameter record it points to:
// the store builds one mesh per record, row after row (geometry/mesh_names.h names
// them). Pure data; start-up hands the table to the mesh store.
#pragma once

#include "geometry/mesh_generators.h"

constexpr int meshGeneratorCount = 5;
extern const MeshGenerator meshGenerators[meshGeneratorCount];
extern const PlaneRecord planeRecords[20];
extern const RectangleRecord rectangleRecords[13];
extern const IsosurfaceRecord isosurfaceRecords[15];
