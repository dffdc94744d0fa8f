// Glyph shapes from the embedded font stream, their boxes, and the textured quad
// of each glyph's cell in the glyph atlas (8 cells of 32 x 32 per row).
#include "geometry/mesh_generators.h"

#include "geometry/state.h"
#include "platform/platform.h"
#include "platform/check.h"

#include <cstdlib>

// Reads glyph shapes one after another from a byte stream, measures a box around each, and later
// builds a textured quad from every box. The stream has no index, so glyphs come out only in
// stream order, and two counters in geometryState link the nth shape to the nth box and quad.
// setGlyphFont and allocateGlyphBoxes must come before the shapes, and a glyph's shape before its
// quad. Pass 0 only reports vertex slots and moves no cursor.
const char glyphString[glyphCount + 1] = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789";

void setGlyphFont(const uint8_t* stream, uint32_t size) {
    geometryState.glyphFont.data = stream;
    // A null stream gets size 0, so next() returns 0 without touching the pointer.
    geometryState.glyphFont.size = stream ? size : 0;
    geometryState.glyphFont.position = 0;
}

const float* glyphBox(int glyph) {
    ISOLINE_ASSERT(glyph >= 0 && glyph < glyphCount, "glyphs are numbered 0..glyphCount - 1");
    return geometryState.glyphBoxes[glyph];
}

void allocateGlyphBoxes() {
    geometryState.glyphBoxes =
        static_cast<float(*)[4]>(platformAllocate(glyphCount * sizeof *geometryState.glyphBoxes));
    geometryState.glyphBoxCursor = 0;
    geometryState.glyphQuadCounter = 0;
}

int generateGlyph(const uint8_t*, int pass) {
    if (pass == 0) return glyphSlots;
    // Counts are checked where they are read: a glyph owns glyphSlots slots, and a
    // vertex number outside the glyph would reach into another mesh.
    int n = geometryState.glyphFont.next();
    int t = geometryState.glyphFont.next();
    if (n < 0) n = 0;
    if (n > glyphSlots) n = glyphSlots;
    if (t < 0) t = 0;
    Mesh* mesh = allocateMeshIndices(3 * t);
    const int first = mesh->firstVertex;

    // Stream bytes are signed, so coordinates lie within about -0.502..0.498 and the first point
    // replaces all four start values. With n = 0 they stay, and the box comes out inverted, from
    // 0.97 to -0.97.
    float maxX = -1.0f, maxY = -1.0f, minX = 1.0f, minY = 1.0f;
    for (int k = 0; k < n; k++) {
        const float x = geometryState.glyphFont.next() * 0.003921569f;  // 1/255
        const float y = geometryState.glyphFont.next() * 0.003921569f;
        Vertex& v = geometryState.vertexBuffer[first + k];
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] = 0.0f;
        v.normal[0] = x;
        v.normal[1] = y;
        v.normal[2] = 0.5f;
        if (x > maxX) maxX = x;
        if (x < minX) minX = x;
        if (y > maxY) maxY = y;
        if (y < minY) minY = y;
    }
    // Shapes beyond glyphCount still get their mesh but store no box, which keeps the write inside
    // glyphBoxes.
    if (geometryState.glyphBoxCursor < glyphCount) {
        float* box = geometryState.glyphBoxes[geometryState.glyphBoxCursor++];
        box[0] = minX - 0.03f;
        box[1] = minY - 0.03f;
        box[2] = maxX + 0.03f;
        box[3] = maxY + 0.03f;
    }
    for (int i = 0; i < 3 * t; i++) {
        int number = geometryState.glyphFont.next();
        if (number < 0 || number >= n) number = 0;
        mesh->indices[i] = static_cast<uint32_t>(first + number);
    }
    return 0;
}

int generateGlyphQuad(const uint8_t*, int pass) {
    if (pass == 0) return 4;
    Mesh* mesh = allocateMeshIndices(6);
    const int first = mesh->firstVertex;
    const int g = geometryState.glyphQuadCounter < glyphCount ? geometryState.glyphQuadCounter : glyphCount - 1;
    const float* box = geometryState.glyphBoxes[g];
    // The low three bits pick the column and the rest the row: g = 10 is column 2, row 1, so cellU
    // = 0.25 and cellV = 0.125.
    const float cellU = (g & 7) / 8.0f, cellV = (g >> 3) / 8.0f;
    // The atlas holds each glyph turned by 180 degrees, so texture runs against position.
    for (int k = 0; k < 4; k++) {
        Vertex& v = geometryState.vertexBuffer[first + k];
        const bool even = (k & 1) == 0;
        v.position[0] = even ? box[0] : box[2];
        v.texCoord[0] = even ? cellU + 0.125f : cellU;
        v.position[1] = k < 2 ? box[1] : box[3];
        v.texCoord[1] = k < 2 ? cellV + 0.125f : cellV;
    }
    // Bit 0 of a corner number picks x and bit 1 picks y; both triangles share the diagonal 0-3
    // and wind the same way.
    const int order[6] = {0, 1, 3, 0, 3, 2};
    for (int i = 0; i < 6; i++) mesh->indices[i] = static_cast<uint32_t>(first + order[i]);
    geometryState.glyphQuadCounter++;
    return 0;
}
