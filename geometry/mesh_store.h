// The mesh store: every mesh of the production, all sharing one interleaved vertex
// array that the render layer's vertex arrays are set to once. Meshes are named by
// their store number everywhere.
#pragma once

#include "textures/material.h"

#include <cstdint>

// One interleaved vertex; the vertex arrays (setUpVertexArrays) rely on this exact layout.
struct Vertex {
    float texCoord[2];  // u, v (bytes 0-7)
    float normal[3];    // not necessarily unit length (bytes 8-19)
    float position[3];  // object space (bytes 20-31)
    uint8_t colour[4];  // R, G, B, A (bytes 32-35)
};
static_assert(sizeof(Vertex) == 36, "the client arrays use a 36-byte stride");

struct Mesh {
    uint32_t staticMesh;    // static mesh name (renderMakeStaticMesh) made by compileMesh
    uint32_t* indices;      // triangle list of absolute vertex numbers in the vertex array
    int32_t indexCount;     // entries drawn, a multiple of 3; 0 after a failed polygonization
    int32_t indexCapacity;  // entries allocated
    int32_t firstVertex;    // first vertex slot of the mesh
    int32_t vertexCount;    // slots reserved: firstVertex .. firstVertex + vertexCount - 1
    Material* material;     // first material of the draw chain, or none
    uint8_t listFlags;      // ListWithoutColours from its generator record (set by the building pass)
};

// A generator's parameter record starts with these two bytes; its own bytes follow.
enum : uint8_t {
    ListWithoutColours = 0x01,  // mesh flags: make the static mesh with vertex colours off
};

// Generator routine: pass 0 touches nothing and returns the vertex slots it needs;
// pass 1 calls allocateMeshIndices once, fills its mesh and returns 0.
using MeshGeneratorRoutine = int (*)(const uint8_t* record, int pass);

struct MeshGenerator {
    MeshGeneratorRoutine generate;
    const uint8_t* records;  // first parameter record: byte 0 material (1-based, 0 none), byte 1 mesh flags
    uint16_t count;          // meshes made by the row
    uint16_t stride;         // bytes between records; 0 = all meshes share one record
};

// Mesh n of the store, 0..storeMeshCount() - 1. Behaviours that rebuild a mesh
// change its indices, colours and material through it.
Mesh& storeMesh(int n);
int storeMeshCount();
// Mesh n's first vertex slot in the shared vertex array; its vertexCount slots follow.
Vertex* meshVertices(int n);

// Allocates the zero-filled store for all meshes of the generator table (rowCount
// rows, the script's); nextMesh := 0.
void createMeshStore(const MeshGenerator* rows, int rowCount);
// Runs one pass over the same table; returns the sum of the generators' results
// (after pass 0: the vertex slots needed). Pass 0 sets firstVertex and vertexCount;
// pass 1 fills the meshes and sets their materials and list flags. No GL.
int buildMeshes(const MeshGenerator* rows, int rowCount, int pass);
// After the building pass, with a GL context: makes every mesh of the store into
// its static mesh, in store order (names ascending). False as soon as one cannot be
// made (no name), with the meshes from it on left unmade.
bool compileMeshLists();
// Allocates vertexBuffer (zero-filled, colours white) without touching GL.
void allocateVertexBuffer(int total);
// With a GL context: points the render layer's vertex arrays at the allocated vertexBuffer.
void setUpVertexArrays();
// Gives mesh nextMesh a zero-filled index array of count entries (indexCount =
// indexCapacity = count), advances nextMesh and returns that mesh.
Mesh* allocateMeshIndices(int count);
// Makes mesh n, as drawMesh draws it, into a new static mesh; false (nothing made) when
// the render layer gives no name.
bool compileMesh(int n);
// Draws mesh n from the vertex arrays, once per material of its chain.
void drawMesh(int n);
// The render state drawMesh(n) leaves (every material of its chain applied in turn),
// with nothing drawn.
void applyMeshMaterials(int n);
// Whether drawing mesh n may write depth: a pass of its chain with depth writes on,
// or without a material (the current depth mask then decides).
bool meshWritesDepth(int n);
