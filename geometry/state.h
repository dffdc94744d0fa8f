// The geometry subsystem's mutable state: one record, private to this folder (other
// folders use the functions of the public headers). All of it belongs to the
// main thread (the audio thread touches only music/), except while start-up's
// mesh worker fills it, before the main thread reads any of it. Start-up fills
// the first group; the second changes while frames are drawn, as the field objects
// and the trail rebuild their meshes and the behaviours choose materials.
#pragma once

#include "geometry/field_batches.h"
#include "geometry/field_grid.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"

#include <cstdint>
#include <vector>

struct GeometryState {
    // --- Filled once at start-up, read-only afterwards.
    float* fieldSineTable;           // 8192 entries, sin of a running single-precision angle, two periods
    float* falloffTable;             // 512 entries, (1 - (k - 1)/512)^2 for k >= 1, entry 0 = 1
    uint8_t cubeCaseBytes[256][16];  // per configuration: triangle count (0..5), then three cube edges per triangle
    int meshStoreCount;              // entries of meshStore: 132 with the shipped table
    int vertexBufferCount;           // entries of vertexBuffer: 179244 with the shipped table
    int nextMesh;                    // store number the next allocateMeshIndices serves
    float (*glyphBoxes)[4];          // glyphCount boxes (x0, y0, x1, y1) in glyph order, from generateGlyph
    GlyphStream glyphFont;           // the stream generateGlyph reads; setGlyphFont points and rewinds it
    int glyphBoxCursor;              // next record of glyphBoxes that generateGlyph fills
    int glyphQuadCounter;            // glyph of the next quad generateGlyphQuad makes

    // --- Changes while frames are drawn. The arrays are allocated at start-up and
    // never move; their contents change.
    Mesh* meshStore;       // one entry per mesh of the generator table; rebuilt meshes get new indices and materials
    Vertex* vertexBuffer;  // every mesh's slots back to back; rebuilt meshes rewrite their slots
    // The six shared grids: every polygonization rewrites the samples; the trail's grid
    // keeps its values from frame to frame.
    FieldGrid* fieldGrids[fieldGridCount];

    // Scratch of the polygonizer and the batched swirls, changed by every polygonization:
    // grown on first use, so a grid polygonized at start-up never allocates again per
    // frame. Nothing they keep between calls changes a result (the memos hold only true
    // values): they save time and nothing else.
    std::vector<float> gridColumnXs;      // x of every sample column: running single-precision sums from -1
    std::vector<float> gridRowYs;         // y of every sample row, the same way
    std::vector<float> gridSlabZs;        // z of every sample slab, the same way
    std::vector<float> gridSlabValues;    // one slab of field values from a slab function
    SwirlColumnTerms firstSwirlColumns;   // per-column terms of the first (or only) swirl of a slab
    SwirlColumnTerms secondSwirlColumns;  // per-column terms of the crossed swirl
    AngleMemo probeCosineMemo{1.0};       // cos(+0) = 1 exactly; cosines the swirl slabs took
    FarSwirlSine farSwirlSine;            // the sine of the far falloff for the last p1 it was taken for
    SwirlEdgeTerms swirlEdgeTerms;        // grid-only terms of the edge probes, by polygonization and slab
};
extern GeometryState geometryState;
