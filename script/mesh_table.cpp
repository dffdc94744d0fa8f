// The rows of the mesh generator table and every parameter record of the production.
#include "script/mesh_table.h"

// A row's position is its mesh number: Plane18 is row 18, with material 40 and size 154 by 128.
// Inserting or reordering rows therefore changes what the scenes draw. Rows 1 and 7 are equal but
// still make two meshes. A missing row would compile, leaving a zero-filled record at the end.
const PlaneRecord planeRecords[20] = {
    // clang-format off
    // material flags columns rows uOffset vOffset width height
    {0, 0, 2, 2, 0, 0, 128, 128},          // 0
    {9, 1, 2, 2, 128, 128, 192, 192},      // 1
    {0, 0, 2, 2, 128, 128, 128, 128},      // 2
    {15, 0, 2, 2, 64, 64, 128, 128},       // 3
    {16, 1, 11, 9, 128, 128, 128, 128},    // 4
    {17, 1, 11, 9, 128, 128, 128, 128},    // 5
    {18, 0, 2, 2, 128, 128, 128, 128},     // 6
    {9, 1, 2, 2, 128, 128, 192, 192},      // 7
    {10, 1, 2, 2, 128, 128, 192, 192},     // 8
    {11, 1, 2, 2, 128, 128, 192, 192},     // 9
    {1, 0, 2, 2, 128, 128, 128, 128},      // 10
    {31, 1, 2, 2, 128, 128, 128, 128},     // 11
    {32, 0, 2, 2, 128, 128, 128, 128},     // 12
    {27, 1, 2, 2, 128, 128, 164, 128},     // 13
    {14, 0, 2, 2, 128, 128, 128, 128},     // 14
    {2, 1, 15, 15, 128, 128, 128, 128},    // 15
    {0, 1, 15, 15, 128, 128, 128, 128},    // 16
    {28, 1, 2, 2, 128, 128, 164, 128},     // 17
    {40, 1, 2, 2, 128, 128, 154, 128},     // 18
    {39, 1, 2, 2, 128, 128, 190, 35},      // 19
    // clang-format on
};

// Rows 0 and 1, 2 and 3, 4 and 5, and 9 and 10 are pairs that differ only in material, 34 or 35.
// Row 9 has row 0's texture coordinates at twice its size. Row 11 alone has v rising from first to
// last.
const RectangleRecord rectangleRecords[13] = {
    // clang-format off
    // material flags columns rows uFirst vFirst uLast vLast width height
    {34, 1, 2, 2, 0, 74, 255, 0, 80, 23},       // 0
    {35, 1, 2, 2, 0, 74, 255, 0, 80, 23},       // 1
    {34, 1, 2, 2, 0, 139, 255, 74, 80, 21},     // 2
    {35, 1, 2, 2, 0, 139, 255, 74, 80, 21},     // 3
    {34, 1, 2, 2, 62, 255, 189, 141, 48, 48},   // 4
    {35, 1, 2, 2, 62, 255, 189, 141, 48, 48},   // 5
    {36, 1, 2, 2, 0, 255, 255, 0, 190, 190},    // 6
    {37, 1, 2, 2, 0, 255, 255, 0, 190, 35},     // 7
    {42, 1, 2, 2, 0, 110, 255, 0, 96, 42},      // 8
    {34, 1, 2, 2, 0, 74, 255, 0, 160, 46},      // 9
    {35, 1, 2, 2, 0, 74, 255, 0, 160, 46},      // 10
    {31, 1, 2, 2, 0, 0, 255, 255, 128, 128},    // 11
    {42, 1, 2, 2, 48, 110, 50, 0, 255, 42},     // 12
    // clang-format on
};

// The level is stored times 255, so 128 means about 0.502, and the slot count as a power of two:
// 12 is 4096, 14 is 16384. Rows 0 and 14 differ only in grid, 2 against 1. Rows 2 and 3 are equal
// but make separate meshes.
const IsosurfaceRecord isosurfaceRecords[15] = {
    // material flags field log2Slots level*255 p1 p2 p3 scale grid
    {21, 1, 8, 12, 251, 0.36f, -0.46f, 0.36f, 0.4f, 2, 0},    // 0
    {8, 0, 6, 14, 180, 0.36f, -0.46f, 0.36f, 0.4f, 2, 0},     // 1
    {0, 0, 3, 14, 224, 0.0f, 3.0f, 0.2f, 2.0f, 2, 0},         // 2
    {0, 0, 3, 14, 224, 0.0f, 3.0f, 0.2f, 2.0f, 2, 0},         // 3
    {0, 0, 2, 12, 255, 0.0f, 0.0f, 0.0f, -14.0f, 2, 0},       // 4
    {22, 0, 2, 12, 251, 0.1f, -0.46f, 0.36f, -14.0f, 2, 0},   // 5
    {9, 1, 2, 12, 251, 0.0f, 0.0f, 0.0f, -128.0f, 2, 0},      // 6
    {32, 0, 2, 12, 251, 0.26f, -0.26f, 0.26f, -26.0f, 2, 0},  // 7
    {21, 1, 2, 14, 180, -0.36f, -0.46f, 0.5f, 1.0f, 2, 0},    // 8
    {21, 1, 8, 12, 248, 0.36f, -0.46f, 0.36f, 0.4f, 2, 0},    // 9
    {21, 0, 9, 14, 128, 0.36f, -0.46f, 0.36f, 0.4f, 4, 0},    // 10
    {8, 0, 10, 15, 128, 0.36f, -0.46f, 0.36f, 2.0f, 5, 0},    // 11
    {41, 0, 11, 14, 128, 0.36f, -0.46f, 0.36f, 0.4f, 4, 0},   // 12
    {8, 0, 12, 14, 128, 0.36f, -0.46f, 0.36f, 7.0f, 3, 0},    // 13
    {21, 1, 8, 12, 251, 0.36f, -0.46f, 0.36f, 0.4f, 1, 0},    // 14
};

namespace {

// Both glyph rows share one record each.
const uint8_t glyphShapeRecord[2] = {0, 0};  // no material, flags 0
// Material 30, then the flags. The bytes are the same for all glyph quads, so what tells one glyph
// from another is not in the record.
const uint8_t glyphQuadRecord[2] = {30, ListWithoutColours};

}  // namespace

// The names of geometry/mesh_names.h follow the rows: one mesh per record.
static_assert(Rectangle0 - Plane0 == 20 && Isosurface0 - Rectangle0 == 13 && FirstGlyphShape - Isosurface0 == 15 &&
                  FirstGlyphQuad - FirstGlyphShape == glyphCount && MeshCount - FirstGlyphQuad == glyphCount,
              "mesh names match the generator rows");

// Each row holds a generator, its first record, the number of meshes and the bytes from one record
// to the next. The cast to bytes drops the record's type, so a generator must stay paired with its
// own kind of record. A step of 0 gives all glyphs the same record. Row order fixes the mesh
// numbers: counted from Plane0, rectangles start at 20, isosurfaces at 33 and glyph shapes at 48,
// with the glyph quads glyphCount later.
const MeshGenerator meshGenerators[meshGeneratorCount] = {
    {generatePlane, reinterpret_cast<const uint8_t*>(planeRecords), 20, sizeof(PlaneRecord)},
    {generateRectangle, reinterpret_cast<const uint8_t*>(rectangleRecords), 13, sizeof(RectangleRecord)},
    {generateIsosurface, reinterpret_cast<const uint8_t*>(isosurfaceRecords), 15, sizeof(IsosurfaceRecord)},
    {generateGlyph, glyphShapeRecord, glyphCount, 0},
    {generateGlyphQuad, glyphQuadRecord, glyphCount, 0},
};
