// The meshes of the store by name. The store numbers them in the order of the
// generator table (script/mesh_table.h): its rows' records one after another, planes,
// rectangles, isosurfaces, then one glyph shape and one glyph quad per glyph. A name
// says which record makes the mesh: Rectangle4 is rectangleRecords[4], mesh 24.
#pragma once

#include <cstdint>

enum MeshName : uint16_t {
    Plane0 = 0,
    Plane1 = 1,
    Plane2 = 2,
    Plane3 = 3,
    Plane4 = 4,
    Plane5 = 5,
    Plane6 = 6,
    Plane7 = 7,
    Plane8 = 8,
    Plane9 = 9,
    Plane10 = 10,
    Plane11 = 11,
    Plane12 = 12,
    Plane13 = 13,
    Plane14 = 14,
    Plane15 = 15,
    Plane16 = 16,
    Plane17 = 17,
    Plane18 = 18,
    Plane19 = 19,
    Rectangle0 = 20,
    Rectangle1 = 21,
    Rectangle2 = 22,
    Rectangle3 = 23,
    Rectangle4 = 24,
    Rectangle5 = 25,
    Rectangle6 = 26,
    Rectangle7 = 27,
    Rectangle8 = 28,
    Rectangle9 = 29,
    Rectangle10 = 30,
    Rectangle11 = 31,
    Rectangle12 = 32,
    Isosurface0 = 33,
    Isosurface1 = 34,
    Isosurface2 = 35,
    Isosurface3 = 36,
    Isosurface4 = 37,
    Isosurface5 = 38,
    Isosurface6 = 39,
    Isosurface7 = 40,
    Isosurface8 = 41,
    Isosurface9 = 42,
    Isosurface10 = 43,
    Isosurface11 = 44,
    Isosurface12 = 45,
    Isosurface13 = 46,
    Isosurface14 = 47,
    FirstGlyphShape = 48,  // glyph g's shape is FirstGlyphShape + g, g 0..41
    FirstGlyphQuad = 90,   // glyph g's quad is FirstGlyphQuad + g
    MeshCount = 132,       // meshes of the shipped table
};
