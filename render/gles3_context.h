// The GL ES 3 backend's record of the fixed-function state GL ES lacks: the three
// matrix stacks, the current colour, texturing and sphere mapping, the vertex
// arrays (client memory, streamed into a buffer at each draw) and the static
// meshes (buffers filled once). One record, on the thread the context is current on,
// started afresh by renderStartUp.
#pragma once

#include "render/gles3_matrices.h"
#include "render/render.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace gles3 {

// The vertex attributes' locations, fixed in the vertex shader.
enum : GLuint { PositionAttribute = 0, NormalAttribute = 1, TexCoordAttribute = 2, ColourAttribute = 3 };

struct Program {
    GLuint name = 0;
    GLint modelView = -1, projection = -1, texture = -1, normal = -1;  // matrices
    GLint sphereMap = -1, texturing = -1;                              // switches
};
// Compiles and links the one program (gles3_shaders.cpp); name 0 when it cannot be made.
Program makeProgram();

// Where each attribute sits in a vertex, bytes from the start of its buffer region.
struct VertexLayout {
    GLintptr position = 0, normal = 0, texCoord = 0, colour = 0;
    GLsizei stride = 0;
    bool colours = false;  // the colour attribute comes from the vertices
};

struct StaticMesh {
    GLuint vertices = 0, indices = 0;  // buffers filled once, when made
    VertexLayout layout;
    int count = 0;                   // indices
    std::vector<RenderPass> passes;  //
    std::vector<uint8_t> passGiven;  // per pass: 1 when applied, 0 for the state current at the replay
};

// The state the layer reads back (render.h's getters), kept as the layer sets it: in
// a browser each query of GL's own is a round trip to the GPU's process that waits
// for everything queued before it (a quarter to half a millisecond at best). Read
// from GL once, by renderStartUp, so that whatever the context held before counts.
struct ReadBackState {
    GLint scissor[4] = {0, 0, 0, 0};
    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLint depthFunction = GL_LESS;
    bool depthWrites = true;
};

struct Context {
    Matrix stacks[3][32];
    int depth[3] = {1, 1, 1};
    RenderMatrix selected = RenderMatrix::ModelView;
    bool texturing = false, sphereMap = false, vertexColours = false;
    RenderVertexArrays arrays{};
    bool arraysSet = false;
    uint32_t boundTexture = 0;
    std::vector<uint8_t> complete;  // per texture name: 1 when it has texels and a filter without mipmaps
    ReadBackState readBack;
    Program program;
    GLuint streamVertices = 0, streamIndices = 0;
    std::vector<StaticMesh> meshes;  // mesh name n is meshes[n - 1]
};
extern Context context;

// The top of the selected stack.
Matrix& top();
// Loads the matrices and switches into the program, before a draw.
void setUniforms();
// Points the attributes at the bound array buffer as layout says.
void pointAttributes(const VertexLayout& layout);

}  // namespace gles3
