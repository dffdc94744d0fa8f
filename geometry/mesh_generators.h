// The generator table of the mesh store and its five generator routines: flat
// grids (planes, rectangles), polygonized isosurfaces, glyph shapes and glyph quads.
// Every routine follows the contract of MeshGeneratorRoutine (mesh_store.h).
#pragma once

#include "geometry/field_functions.h"
#include "geometry/mesh_names.h"
#include "geometry/mesh_store.h"

#include <cstdint>

// Parameter records; every record starts with material (1-based, 0 none) and mesh flags.
struct PlaneRecord {
    uint8_t material, flags;
    uint8_t columns, rows;     // vertices per row and per column, each at least 2
    uint8_t uOffset, vOffset;  // texture offset in 1/255
    uint8_t width, height;     // size in 1/128
};
static_assert(sizeof(PlaneRecord) == 8, "plane records are 8 bytes");

struct RectangleRecord {
    uint8_t material, flags;
    uint8_t columns, rows;
    uint8_t uFirst, vFirst, uLast, vLast;  // texture corners in 1/255 (last below first flips)
    uint8_t width, height;                 // size in 1/128
};
static_assert(sizeof(RectangleRecord) == 10, "rectangle records are 10 bytes");

struct IsosurfaceRecord {
    uint8_t material, flags;
    uint16_t field;      // index into fieldFunctions
    uint16_t log2Slots;  // the mesh reserves 2^log2Slots vertices and 3 times as many indices
    uint16_t level255;   // level * 255
    float p1, p2, p3;
    float scale;    // field coordinates to positions; negative turns the mesh inside out
    uint16_t grid;  // shared grid number (sharedFieldGrid)
    uint16_t zero;
};
static_assert(sizeof(IsosurfaceRecord) == 28, "isosurface records are 28 bytes");

// Store numbers of the first mesh of each row (geometry/mesh_names.h names them all).
constexpr int firstPlaneMesh = Plane0;
constexpr int firstRectangleMesh = Rectangle0;
constexpr int firstIsosurfaceMesh = Isosurface0;
constexpr int firstGlyphMesh = FirstGlyphShape;
constexpr int firstGlyphQuadMesh = FirstGlyphQuad;

constexpr int glyphCount = 42;
constexpr int glyphSlots = 52;                  // vertex slots reserved per glyph shape
extern const char glyphString[glyphCount + 1];  // glyph g is glyphString[g]

// A cursor over the glyph stream (glyphFont, geometry/state.h): reads past the end
// give 0, so a short stream makes empty glyphs.
struct GlyphStream {
    const uint8_t* data = nullptr;
    uint32_t size = 0;      // bytes
    uint32_t position = 0;  // bytes read so far

    int next() {
        if (position >= size) return 0;
        return static_cast<int8_t>(data[position++]);
    }
};

// Glyph g's box (x0, y0, x1, y1), as generateGlyph measured it; g in 0..glyphCount - 1.
const float* glyphBox(int glyph);
// Allocates glyphBoxes zero-filled and rewinds the box cursor and the quad counter
// (status 1 if memory runs out).
void allocateGlyphBoxes();
// The glyph stream generateGlyph reads (n, t, n (x, y) pairs, 3t vertex numbers,
// all signed bytes, per glyph); rewinds its cursor. Reads past the end give 0.
void setGlyphFont(const uint8_t* stream, uint32_t size);

int generatePlane(const uint8_t* record, int pass);
int generateRectangle(const uint8_t* record, int pass);
int generateIsosurface(const uint8_t* record, int pass);
int generateGlyph(const uint8_t* record, int pass);
int generateGlyphQuad(const uint8_t* record, int pass);

// Recolour all vertex slots of a mesh: red := 255 * clamp(v, 0, 1), green, blue and
// alpha 255, with v = fieldH with parameters at the position or v = 1 - position y.
void shadeByField(Mesh& mesh, const FieldParameters& parameters);
void shadeByHeight(Mesh& mesh);
