// Isosurface meshes: one polygonized field function each, some recoloured after.
#include "geometry/mesh_generators.h"

#include "geometry/field_functions.h"
#include "geometry/polygonizer.h"
#include "geometry/state.h"
#include "platform/check.h"

#include <cstring>

// Turns an isosurface record into a mesh: pass 0 reports the vertex slots, any other pass reserves
// indices, polygonizes the numbered field on a shared grid and recolours fields 9 and 10. The
// shading reads finished vertex positions, so it has to follow polygonizeField. The shared grids
// must exist by then.
int generateIsosurface(const uint8_t* bytes, int pass) {
    IsosurfaceRecord record;
    std::memcpy(&record, bytes, sizeof record);
    const int slots = 1 << record.log2Slots;
    if (pass == 0) return slots;
    Mesh* mesh = allocateMeshIndices(3 * slots);
    ISOLINE_ASSERT(record.field < fieldFunctionCount, "an isosurface record names one of the numbered fields");
    ISOLINE_ASSERT(record.grid < fieldGridCount, "an isosurface record names one of the shared grids");
    const float level = record.level255 * 0.003921569f;  // 1/255 in single precision
    const FieldParameters parameters = {record.p1, record.p2, record.p3};
    polygonizeField(sharedFieldGrid(record.grid), *mesh, fieldFunctions[record.field], level, parameters, record.scale);
    if (record.field == 9) shadeByField(*mesh, parameters);
    if (record.field == 10) shadeByHeight(*mesh);
    return 0;
}

namespace {

uint8_t shade(float v) {
    // Written as a negated comparison because NaN fails every ordering test and would otherwise
    // reach the cast to uint8_t.
    if (!(v >= 0.0f)) v = 0.0f;  // NaN too
    if (v > 1.0f) v = 1.0f;
    return static_cast<uint8_t>(255.0f * v);
}

void setShade(Vertex& vertex, float v) {
    vertex.colour[0] = shade(v);
    vertex.colour[1] = vertex.colour[2] = vertex.colour[3] = 255;
}

}  // namespace

void shadeByField(Mesh& mesh, const FieldParameters& parameters) {
    for (int k = 0; k < mesh.vertexCount; k++) {
        Vertex& vertex = geometryState.vertexBuffer[mesh.firstVertex + k];
        // For field 9 this is the first of its two swirls, taken at the stored position, which
        // already includes the record's scale.
        setShade(vertex, fieldH(parameters, vertex.position[0], vertex.position[1], vertex.position[2]));
    }
}

void shadeByHeight(Mesh& mesh) {
    for (int k = 0; k < mesh.vertexCount; k++) {
        Vertex& vertex = geometryState.vertexBuffer[mesh.firstVertex + k];
        // Red is full at y = 0 and below, 127 at y = 0.5 (127.5 truncated), and 0 from y = 1 up.
        setShade(vertex, 1.0f - vertex.position[1]);
    }
}
