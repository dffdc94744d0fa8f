/*
 * Lays out the meshes in one shared vertex array by two passes over the generator table.
 * createMeshStore sizes the store, buildMeshes with pass 0 reserves a vertex range per mesh, and
 * allocateVertexBuffer takes the total it returns; only then can pass 1 fill the meshes. In pass 1
 * allocateMeshIndices hands out the store entries in order.
 */
#include "geometry/mesh_store.h"

#include "geometry/mesh_generators.h"
#include "geometry/state.h"
#include "platform/platform.h"
#include "platform/check.h"

#include <cstdlib>

Mesh& storeMesh(int n) {
    ISOLINE_ASSERT(n >= 0 && n < geometryState.meshStoreCount, "mesh numbers are 0..storeMeshCount() - 1");
    return geometryState.meshStore[n];
}

int storeMeshCount() { return geometryState.meshStoreCount; }

Vertex* meshVertices(int n) { return geometryState.vertexBuffer + storeMesh(n).firstVertex; }

void createMeshStore(const MeshGenerator* rows, int rowCount) {
    geometryState.meshStoreCount = 0;
    for (int row = 0; row < rowCount; row++) geometryState.meshStoreCount += rows[row].count;
    geometryState.meshStore = static_cast<Mesh*>(platformAllocate(geometryState.meshStoreCount * sizeof(Mesh)));
    geometryState.nextMesh = 0;
}

int buildMeshes(const MeshGenerator* rows, int rowCount, int pass) {
    int total = 0;
    int n = 0;
    for (int row = 0; row < rowCount; row++) {
        const MeshGenerator& generator = rows[row];
        ISOLINE_ASSERT(n + generator.count <= geometryState.meshStoreCount, "the table createMeshStore was given");
        for (int k = 0; k < generator.count; k++, n++) {
            const uint8_t* record = generator.records + k * generator.stride;
            const int result = generator.generate(record, pass);
            // In pass 1 this is the mesh the generator just filled only while each generator calls
            // allocateMeshIndices exactly once, which keeps nextMesh in step with n.
            Mesh& mesh = geometryState.meshStore[n];
            if (pass == 0) {
                mesh.vertexCount = result;
                // Ranges lie back to back: results 4, 6 and 3 give firstVertex 0, 4 and 10 and a
                // total of 13.
                mesh.firstVertex = total;
            } else {
                // Material byte 1 means texture slot 0; byte 0 leaves the pointer as it was.
                if (record[0] != 0) mesh.material = &textureSlot(record[0] - 1);
                mesh.listFlags = record[1];
            }
            total += result;
        }
    }
    return total;
}

void allocateVertexBuffer(int total) {
    geometryState.vertexBuffer = static_cast<Vertex*>(platformAllocate((total > 0 ? total : 1) * sizeof(Vertex)));
    geometryState.vertexBufferCount = total;
    for (int v = 0; v < total; v++) {
        for (uint8_t& channel : geometryState.vertexBuffer[v].colour) channel = 255;
    }
}

Mesh* allocateMeshIndices(int count) {
    Mesh* mesh = &geometryState.meshStore[geometryState.nextMesh];
    // A count of 0 still allocates one entry, while indexCount and indexCapacity stay 0.
    mesh->indices = static_cast<uint32_t*>(platformAllocate((count > 0 ? count : 1) * sizeof(uint32_t)));
    mesh->indexCount = count;
    mesh->indexCapacity = count;
    geometryState.nextMesh++;
    return mesh;
}
