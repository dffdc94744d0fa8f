// Field objects. They keep no state of their own: everything they change lives in
// the target mesh (vertices, indices, material) and in the grid's samples.
#include "behaviours/field_objects.h"

#include "behaviours/catalogue.h"
#include "geometry/polygonizer.h"
#include "geometry/field_grid.h"
#include "geometry/mesh_store.h"
#include "textures/material.h"
#include "timeline/scenes.h"
#include "platform/check.h"

#include <cmath>

// Field function 0 has no name of its own outside the numbered table. Reading the
// table here is safe during start-up: its entries are address constants, set before
// any dynamic initialisation runs.
const FieldObjectDescriptor fieldObjectDescriptors[fieldObjectDescriptorCount] = {
    // clang-format off
    // function        grid slot scale*256 speed   ampl. centre p3 speed p3 ampl. p3 centre level
    {fieldH,             4, 12, 512,       0.003f, 2.0f, 2.0f,  0.006f,  0.5f,    0.0f,     0.25f},
    {fieldWobbleCubes,   4, 20, 256,       0.005f, 2.0f, 2.0f,  0.006f,  1.0f,    1.0f,     1.15f},
    {fieldG,             4, 18, 256,       0.005f, 1.0f, 0.0f,  0.01f,   0.35f,   0.35f,    0.65f},
    {fieldFunctions[0],  4, 11, -8192,     0.0f,   0.0f, 0.0f,  0.01f,   0.25f,   0.0f,     0.5f},
    {fieldFunctions[0],  2, 12, -4608,     0.0f,   0.0f, 0.0f,  0.01f,   0.25f,   0.0f,     0.5f},
    // clang-format on
};

FieldParameters fieldObjectParameters(int row, float t) {
    ISOLINE_ASSERT(row >= 0 && row < fieldObjectDescriptorCount,
                   "field-object rows are 0..fieldObjectDescriptorCount - 1");
    const FieldObjectDescriptor& d = fieldObjectDescriptors[row];
    const double a = static_cast<double>(t) * d.speed;
    FieldParameters p;
    p.p1 = static_cast<float>(std::sin(a) * d.amplitude + d.centre);
    p.p2 = static_cast<float>(std::cos(a) * d.amplitude + d.centre);
    p.p3 = static_cast<float>(std::sin(static_cast<double>(t * d.p3Speed)) * d.p3Amplitude + d.p3Centre);
    return p;
}

float fieldObjectScale(int row) {
    ISOLINE_ASSERT(row >= 0 && row < fieldObjectDescriptorCount,
                   "field-object rows are 0..fieldObjectDescriptorCount - 1");
    return fieldObjectDescriptors[row].scale256 * (1.0f / 256.0f);
}

void updateFieldObject(SceneObject* object, int row, float t) {
    if (drawingOutgoingScene()) return;
    const FieldObjectDescriptor& d = fieldObjectDescriptors[row];
    Mesh& mesh = storeMesh(object->mesh);
    mesh.material = &textureSlot(d.textureSlot);
    polygonizeField(sharedFieldGrid(d.grid), mesh, d.function, d.level, fieldObjectParameters(row, t),
                    fieldObjectScale(row));
}

int fieldObjectAlpha(int row, float t) {
    if (row != 3) return 255;
    const int n = static_cast<int>(t * -0.7044199f);
    const int alpha = -511 - n;
    return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

float fieldObjectPhase(float t) { return static_cast<float>(8.0 * std::cos(static_cast<double>(t * 0.005f))); }

int fieldObjectGrey(float x, float phase) {
    const double w = std::sin(0.25 * x + phase);
    return 64 - static_cast<int>((w + 1.0) * -92.0);
}

// Every slot of the mesh is repainted, also those this rebuild left unused.
void rebuildFieldObject(SceneObject* object, int row, float t) {
    updateFieldObject(object, row, t);
    const float phase = fieldObjectPhase(t);
    const uint8_t alpha = static_cast<uint8_t>(fieldObjectAlpha(row, t));
    const Mesh& mesh = storeMesh(object->mesh);
    Vertex* vertex = meshVertices(object->mesh);
    for (int k = 0; k < mesh.vertexCount; k++, vertex++) {
        const uint8_t grey = static_cast<uint8_t>(fieldObjectGrey(vertex->position[0], phase));
        vertex->colour[0] = vertex->colour[1] = vertex->colour[2] = grey;
        vertex->colour[3] = alpha;
    }
}

void AnimatedIsosurface(SceneObject* object, uint32_t argument, float t) {
    if (drawingOutgoingScene()) return;  // surface and colours stay as the last rebuild left them
    if (argument >= fieldObjectDescriptorCount) return;
    const int row = static_cast<int>(argument);
    rebuildFieldObject(object, row, t);
}
