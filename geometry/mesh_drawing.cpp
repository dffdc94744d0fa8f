// The GL side of the mesh store: client arrays, display lists and material passes.
#include "geometry/mesh_store.h"

#include "geometry/state.h"
#include "platform/platform.h"

#include <GL/gl.h>

void setUpVertexArrays() {
    const Vertex* first = geometryState.vertexBuffer;
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), first->position);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), first->normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), first->texCoord);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), first->colour);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    // The colour array stays as the context starts it: disabled.
}

void compileMeshLists() {
    // The colour array is off from the context's start until the first mesh
    // without colours, and back on after each of them.
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        if (geometryState.meshStore[n].listFlags & ListWithoutColours) {
            glDisableClientState(GL_COLOR_ARRAY);
            compileMesh(n);
            glEnableClientState(GL_COLOR_ARRAY);
        } else {
            compileMesh(n);
        }
    }
}

void compileMesh(int n) {
    const GLuint name = glGenLists(1);
    if (name == 0) platformExit(2);
    glNewList(name, GL_COMPILE);
    drawMesh(n);
    glEndList();
    geometryState.meshStore[n].displayList = name;
}

namespace {

// Every pass of mesh n's material chain in order (null: a mesh without material,
// drawn once with whatever state is current).
template <typename Visit>
void forEachPass(int n, Visit visit) {
    const Mesh& mesh = geometryState.meshStore[n];
    const Material* material = mesh.material;
    const Material* const tableEnd = &textureSlot(0) + textureSlotCount;
    uint32_t flags = 0;
    do {
        if (flags & MAT_RGB) material = &textureSlot(alternatePassSlot);
        visit(material);
        if (material) {
            flags = material->flags;
            material++;
            // A chain that would run past the last slot ends there instead.
            if (material == tableEnd && !(flags & MAT_RGB)) break;
        }
    } while (flags & MAT_NEXT_PASS);
}

}  // namespace

void drawMesh(int n) {
    const Mesh& mesh = geometryState.meshStore[n];
    forEachPass(n, [&mesh](const Material* material) {
        applyMaterial(material);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, mesh.indices);
    });
}

void applyMeshMaterials(int n) { forEachPass(n, applyMaterial); }

bool meshWritesDepth(int n) {
    bool writes = false;
    forEachPass(n, [&writes](const Material* material) {
        if (!material || !(material->flags & MAT_NO_DEPTH_WRITE)) writes = true;
    });
    return writes;
}
