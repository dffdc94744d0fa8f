// The drawing side of the mesh store: the vertex arrays, static meshes and material passes.
#include "geometry/mesh_store.h"

#include "geometry/state.h"
#include "platform/check.h"
#include "render/render.h"

void setUpVertexArrays() {
    const Vertex* first = geometryState.vertexBuffer;
    renderVertexArrays(RenderVertexArrays{first->position, first->normal, first->texCoord, first->colour,
                                          static_cast<int>(sizeof(Vertex))});
}

bool compileMeshLists() {
    // Vertex colours are off from the context's start until the first mesh
    // without colours, and back on after each of them: the meshes before it keep
    // no colours either.
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        if (geometryState.meshStore[n].listFlags & ListWithoutColours) {
            renderVertexColours(false);
            const bool made = compileMesh(n);
            renderVertexColours(true);
            if (!made) return false;
        } else if (!compileMesh(n)) {
            return false;
        }
    }
    return true;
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

bool compileMesh(int n) {
    // A chain walks the slots up to the last at most twice (the second time from the
    // alternate slot on); a longer one would never end in drawMesh either.
    constexpr int longestChain = 2 * textureSlotCount;
    const RenderPass* passes[longestChain];
    RenderPass passStates[longestChain];
    int count = 0;
    forEachPass(n, [&](const Material* material) {
        ISOLINE_ASSERT(count < longestChain, "a material chain ends");
        if (count == longestChain) return;
        passes[count] = material ? &(passStates[count] = materialPass(*material)) : nullptr;
        count++;
    });
    const Mesh& mesh = geometryState.meshStore[n];
    const uint32_t name = renderMakeStaticMesh(passes, count, mesh.indices, mesh.indexCount);
    if (name == 0) return false;
    geometryState.meshStore[n].staticMesh = name;
    return true;
}

void drawMesh(int n) {
    const Mesh& mesh = geometryState.meshStore[n];
    forEachPass(n, [&mesh](const Material* material) {
        applyMaterial(material);
        renderDrawTriangles(mesh.indices, mesh.indexCount);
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
