// The one layer that draws: every picture the production makes goes through these
// calls, and no other folder talks to the graphics interface. The first backend
// (gl11_*.cpp) makes each call as the GL 1.1 call or calls of its name, in order, so
// its picture is bit-identical to the production's own GL steps.
//
// The calls are phrased so that a shader backend (GL ES 3, WebGL 2) can honour them
// too: the matrices are three stacks it may keep on the CPU; a fragment's colour is
// the vertex colour (or the current colour) times the bound texture's texel, blended
// by one of three modes; texture coordinates are the vertices' own or a sphere map
// from eye-space normals; a static mesh is a fixed run of passes and draws, made
// once from the arrays and replayed unchanged.
//
// Every call needs a current context and is made on the thread it is current on.
// Window pixels count from the lower-left corner; colours are 0..1 or 0..255 bytes.
#pragma once

#include <cstdint>

// ---- Backend

enum class RenderBackend : uint8_t {
    Gl11,   // GL 1.1 calls, one to one (the default)
    Gles3,  // shaders on GL ES 3.0 (WebGL 2's subset), the fixed state kept on the CPU
};
// Sends every call below to backend from now on: chosen once, before the context is
// made (a GL ES 3.0 context for Gles3). False, and the choice unchanged, when this
// build lacks the backend (GL ES 3 is built on Linux and in the browser, which has
// it alone: there Gles3 is in use from the start and Gl11 is refused).
bool renderUseBackend(RenderBackend backend);
RenderBackend renderBackendInUse();

// ---- Fixed state

// Smooth shading, sphere-map coordinates for generation (off until SphereMap is
// enabled) and a clear depth of 1 (the far value): the state the rest assumes. Call
// it first on a fresh context: it also starts the layer's own bookkeeping afresh.
void renderStartUp();

// ---- Matrices: three stacks; every step changes the top of the selected one.

enum class RenderMatrix : uint8_t { ModelView, Projection, Texture };

// Model-view holds 32 entries, projection and texture 2 (one push each), as GL 1.1 promises.
constexpr int renderStackDepth[3] = {32, 2, 2};

// The stack the steps below change (model-view at the start).
void renderSelectMatrix(RenderMatrix which);
// Top = identity.
void renderLoadIdentity();
// Top = m (16 floats, column-major).
void renderLoadMatrix(const float* m);
// Top = top x the step's matrix: a translation; a rotation by degrees about the axis
// (x, y, z), of any length but not zero (a zero axis leaves the top as it is); a scale.
void renderTranslate(float x, float y, float z);
void renderRotate(float degrees, float x, float y, float z);
void renderScale(float x, float y, float z);
// Top = top x the perspective projection of the frustum (near and far > 0, distances from the eye).
void renderFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
// Pushes a copy of the top; never beyond renderStackDepth entries.
void renderPushMatrix();
// Pops the top; never the last entry.
void renderPopMatrix();
// The top of stack which (16 floats, column-major), whichever is selected.
void renderGetMatrix(RenderMatrix which, float* out);

// ---- Where fragments land

// Normalised device coordinates -1..1 map onto this window rectangle (width, height >= 0).
void renderViewport(int x, int y, int width, int height);
// The scissor box: with ScissorTest on, draws and clears touch only pixels inside it.
void renderScissor(int x, int y, int width, int height);
// The scissor box as x, y, width, height.
void renderGetScissor(int* out);

// ---- Switches

enum class RenderSwitch : uint8_t {
    DepthTest,      // fragments pass by the depth function
    CullBackFaces,  // clockwise triangles (as the window sees them) are not drawn
    Blending,       // fragments blend by renderBlend's mode, else replace
    Dithering,      // colours dithered to the buffer's depth
    Texturing,      // the bound texture modulates the colour
    ScissorTest,    // draws and clears stay inside the scissor box
    SphereMap,      // texture coordinates from the eye-space normal (a sphere map), not the vertices'
};
void renderEnable(RenderSwitch which);
void renderDisable(RenderSwitch which);
bool renderIsEnabled(RenderSwitch which);

// ---- Blending, depth and colour writes

enum class RenderBlend : uint8_t {
    Over,    // source x source alpha + destination x (1 - source alpha)
    Add,     // source x source alpha + destination
    Darken,  // destination x (1 - source alpha)
};
void renderBlend(RenderBlend mode);

enum class RenderDepthTest : uint8_t { Less, LessEqual, Always };  // Less until set
void renderDepthTest(RenderDepthTest test);
RenderDepthTest renderGetDepthTest();
// Whether fragments that pass write their depth (on at the start).
void renderDepthWrites(bool on);
bool renderGetDepthWrites();
// Whether fragments write colour, all four channels (on at the start).
void renderColourWrites(bool on);

// ---- Clears

// The colour a clear writes.
void renderClearColour(float red, float green, float blue, float alpha);
void renderGetClearColour(float* out);
enum : unsigned { RenderColourBuffer = 1, RenderDepthBuffer = 2 };
// Clears the buffers named (one or both bits) to the clear colour and to depth 1,
// inside the scissor box when ScissorTest is on; the colour writes switch and the
// depth writes switch apply, as to a draw.
void renderClear(unsigned buffers);

// ---- Vertices and draws

// The current colour: each vertex's when vertex colours are off.
void renderColour(float red, float green, float blue, float alpha);
void renderColourBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// One interleaved vertex array: every pointer steps by stride bytes per vertex.
struct RenderVertexArrays {
    const float* position;  // x, y, z
    const float* normal;    // x, y, z, unit length
    const float* texCoord;  // s, t
    const uint8_t* colour;  // red, green, blue, alpha bytes
    int stride;             // bytes from one vertex to the next
};
// Draws read their vertices from these arrays from now on (positions, normals and
// texture coordinates; colours as renderVertexColours says). They are read at each
// draw, never kept: a mesh rebuilt in place draws anew.
void renderVertexArrays(const RenderVertexArrays& arrays);
// On: each vertex's colour; off (at the start): the current colour.
void renderVertexColours(bool on);
// Triangles of count indices (a multiple of 3, each a vertex number in the arrays).
void renderDrawTriangles(const uint32_t* indices, int count);

// ---- Passes and static meshes

// The render state one draw pass of a material sets.
struct RenderPass {
    uint32_t texture;       // bound (a name from renderMakeTexture)
    RenderBlend blend;      //
    RenderDepthTest depth;  //
    bool depthWrites;       //
    bool sphereMap;         // the SphereMap switch
};
// Binds the pass's texture and sets depth writes, the depth test, sphere mapping and
// the blend mode; they stay set after it.
void renderApplyPass(const RenderPass& pass);

// A static mesh: for each pass in order, the pass applied (a null pass: the state
// current at each replay) and the triangles drawn. Made once from the arrays as they
// are now, with vertex colours if renderVertexColours is on now (else each replay
// takes the current colour); later changes to the arrays do not reach it. Returns its
// name, or 0 when none can be made (nothing else changes then). passCount >= 1.
uint32_t renderMakeStaticMesh(const RenderPass* const* passes, int passCount, const uint32_t* indices, int count);
// Replays a static mesh (a name renderMakeStaticMesh gave): its passes stay applied
// after it, as if drawn now.
void renderDrawStaticMesh(uint32_t mesh);

// ---- Textures (RGBA bytes, rows from the bottom, texel times colour)

// A new texture name, or 0 when none can be made.
uint32_t renderMakeTexture();
// The texture draws use and the calls below change.
void renderBindTexture(uint32_t texture);
// Binds texture and fills it with edge x edge texels (edge a power of two, 1..1024):
// repeated or clamped at its borders, sampled nearest or linear, no mipmaps.
void renderUploadTexture(uint32_t texture, int edge, const uint8_t* texels, bool clamp, bool nearest);
// Replaces a rectangle of the bound texture's texels.
void renderUpdateTexture(int x, int y, int width, int height, const uint8_t* texels);
// The bound texture becomes width x height texels copied from the window at (x, y),
// as every draw before it left them.
void renderCopyToTexture(int x, int y, int width, int height);

// ---- Limits

struct RenderLimits {
    int width = 0, height = 0;  // pixels; the smallest of the viewport, texture and renderbuffer limits
};
// The largest picture the context can draw and read back whole: past its viewport
// limit a viewport is clamped without an error and the picture comes out squeezed.
RenderLimits renderDrawLimits();

// ---- Finishing and reading back

// Reads width x height window pixels at (x, y) into out (RGBA bytes, rows from the
// bottom), as every draw before it left them.
void renderReadPixels(int x, int y, int width, int height, uint8_t* out);
// Starts the queued drawing without waiting for it. The layer also does so by itself
// as queued work grows, and waits for each copy into a texture (render/flush_policy.h).
void renderFlush();
// Waits until every queued draw is done.
void renderFinish();
