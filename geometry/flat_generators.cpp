// Planes and rectangles: flat grids of c x r vertices spanning [-0.5, 0.5] in
// x and y before scaling, facing +z.
#include "geometry/mesh_generators.h"
#include "geometry/state.h"

#include <cstring>

namespace {

struct FlatGrid {
    int columns, rows;
    int width, height;  // in 1/128
};

// Pass 1 of both flat generators; texCoordAt gives (u, v) from the grid coordinates.
template <typename TexCoordAt>
void buildFlatGrid(const FlatGrid& flat, TexCoordAt texCoordAt) {
    const int c = flat.columns, r = flat.rows;
    // Six indices per quad: an 11 x 9 grid has 10 * 8 = 80 quads and so 480 indices.
    Mesh* mesh = allocateMeshIndices((r - 1) * (c - 1) * 6);
    const int first = mesh->firstVertex;
    // Running sums in double precision, from -0.5 to +0.5.
    double y = -0.5;
    // Integer counters end the loops, so rounding in the sums cannot add or drop a row. Both steps
    // divide by the count less one, so a grid needs at least two columns and two rows.
    for (int j = 0; j < r; j++, y += 1.0 / (r - 1)) {
        double x = -0.5;
        for (int i = 0; i < c; i++, x += 1.0 / (c - 1)) {
            Vertex& v = geometryState.vertexBuffer[first + j * c + i];
            // x is a double, so nothing is lost to integer division: width 192 spans -0.75 to
            // 0.75.
            v.position[0] = static_cast<float>(x * flat.width / 128);
            v.position[1] = static_cast<float>(y * flat.height / 128);
            v.position[2] = 0.0f;
            double u, w;
            texCoordAt(x, y, &u, &w);
            v.texCoord[0] = static_cast<float>(u);
            v.texCoord[1] = static_cast<float>(w);
            v.colour[0] = v.colour[1] = v.colour[2] = v.colour[3] = 255;
        }
    }
    // Two triangles per quad, counter-clockwise seen from +z.
    uint32_t* index = mesh->indices;
    for (int j = 0; j < r - 1; j++) {
        for (int i = 0; i < c - 1; i++) {
            const uint32_t a = first + j * c + i;
            const uint32_t up = a + c;
            // With first = 0 and c = 2, quad 0 becomes 2, 0, 3 and 3, 0, 1; both triangles share
            // the diagonal from a to up + 1.
            const uint32_t triangles[6] = {up, a, up + 1, up + 1, a, a + 1};
            std::memcpy(index, triangles, sizeof triangles);
            index += 6;
        }
    }
}

}  // namespace

int generatePlane(const uint8_t* bytes, int pass) {
    PlaneRecord record;
    std::memcpy(&record, bytes, sizeof record);
    // Pass 0 only reports the vertex count; indices are allocated and vertices written in the
    // other pass.
    if (pass == 0) return record.columns * record.rows;
    // An offset of 128 gives about 0.502, so u runs from about 0.002 to 1.002; an offset of 0
    // gives -0.5 to 0.5.
    const double uOffset = record.uOffset / 255.0, vOffset = record.vOffset / 255.0;
    buildFlatGrid({record.columns, record.rows, record.width, record.height},
                  [&](double x, double y, double* u, double* v) {
                      *u = x + uOffset;
                      *v = y + vOffset;
                  });
    return 0;
}

int generateRectangle(const uint8_t* bytes, int pass) {
    RectangleRecord record;
    std::memcpy(&record, bytes, sizeof record);
    if (pass == 0) return record.columns * record.rows;
    const double uFirst = record.uFirst / 255.0, vFirst = record.vFirst / 255.0;
    // The spans are signed ints because a last value may be below the first: vFirst 74 and vLast 0
    // give -74, taking v from about 0.29 at the bottom edge to 0 at the top.
    const int uSpan = record.uLast - record.uFirst, vSpan = record.vLast - record.vFirst;  // negative flips
    buildFlatGrid({record.columns, record.rows, record.width, record.height},
                  [&](double x, double y, double* u, double* v) {
                      *u = uFirst + (x + 0.5) * uSpan / 255;
                      *v = vFirst + (y + 0.5) * vSpan / 255;
                  });
    return 0;
}
