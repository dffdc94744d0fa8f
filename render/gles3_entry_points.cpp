// render.h's calls in a build whose only backend is GL ES 3 (the browser's, on
// WebGL 2, which has no GL 1.1 to fall back on): each is its GL ES 3 call, and the
// flush policy hears what it hears from gl11_*.cpp when that backend is chosen
// there, but for the copies (below). Natively the GL 1.1 files hold these entry
// points and branch to the same calls (backend.h); only the web build compiles this
// file. The layer's record (render/state.h), which the backend's matrix stacks
// use as theirs, is kept here as the GL 1.1 files keep it.
#include "render/flush_policy.h"
#include "render/frame_readback.h"
#include "render/gles3.h"
#include "render/render.h"
#include "render/state.h"

void renderStartUp() {
    flushPolicyReset();
    renderState = RenderState{};
    gles3::renderStartUp();
}

void renderSelectMatrix(RenderMatrix which) {
    renderState.selected = which;
    gles3::renderSelectMatrix(which);
}
void renderLoadIdentity() { gles3::renderLoadIdentity(); }
void renderLoadMatrix(const float* m) { gles3::renderLoadMatrix(m); }
void renderTranslate(float x, float y, float z) { gles3::renderTranslate(x, y, z); }
void renderRotate(float degrees, float x, float y, float z) { gles3::renderRotate(degrees, x, y, z); }
void renderScale(float x, float y, float z) { gles3::renderScale(x, y, z); }
void renderFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    gles3::renderFrustum(left, right, bottom, top, nearPlane, farPlane);
}
void renderPushMatrix() {
    renderStatePush();
    gles3::renderPushMatrix();
}
void renderPopMatrix() {
    renderStatePop();
    gles3::renderPopMatrix();
}
void renderGetMatrix(RenderMatrix which, float* out) { gles3::renderGetMatrix(which, out); }

void renderViewport(int x, int y, int width, int height) { gles3::renderViewport(x, y, width, height); }
void renderScissor(int x, int y, int width, int height) { gles3::renderScissor(x, y, width, height); }
void renderGetScissor(int* out) { gles3::renderGetScissor(out); }

void renderEnable(RenderSwitch which) { gles3::renderEnable(which); }
void renderDisable(RenderSwitch which) { gles3::renderDisable(which); }
bool renderIsEnabled(RenderSwitch which) { return gles3::renderIsEnabled(which); }

void renderBlend(RenderBlend mode) { gles3::renderBlend(mode); }
void renderDepthTest(RenderDepthTest test) { gles3::renderDepthTest(test); }
RenderDepthTest renderGetDepthTest() { return gles3::renderGetDepthTest(); }
void renderDepthWrites(bool on) { gles3::renderDepthWrites(on); }
bool renderGetDepthWrites() { return gles3::renderGetDepthWrites(); }
void renderColourWrites(bool on) { gles3::renderColourWrites(on); }

void renderClearColour(float red, float green, float blue, float alpha) {
    gles3::renderClearColour(red, green, blue, alpha);
}
void renderGetClearColour(float* out) { gles3::renderGetClearColour(out); }
void renderClear(unsigned buffers) { gles3::renderClear(buffers); }

void renderColour(float red, float green, float blue, float alpha) { gles3::renderColour(red, green, blue, alpha); }
void renderColourBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    gles3::renderColourBytes(red, green, blue, alpha);
}
void renderVertexArrays(const RenderVertexArrays& arrays) {
    renderState.arraysSet = true;
    gles3::renderVertexArrays(arrays);
}
void renderVertexColours(bool on) { gles3::renderVertexColours(on); }

void renderDrawTriangles(const uint32_t* indices, int count) {
    gles3::renderDrawTriangles(indices, count);
    flushPolicyQueued(count);
}

void renderApplyPass(const RenderPass& pass) { gles3::renderApplyPass(pass); }

uint32_t renderMakeStaticMesh(const RenderPass* const* passes, int passCount, const uint32_t* indices, int count) {
    const uint32_t made = gles3::renderMakeStaticMesh(passes, passCount, indices, count);
    if (made != 0) flushPolicyMeshMade(made, count * passCount);
    return made;
}

void renderDrawStaticMesh(uint32_t mesh) {
    gles3::renderDrawStaticMesh(mesh);
    flushPolicyMeshQueued(mesh);
}

uint32_t renderMakeTexture() { return gles3::renderMakeTexture(); }
void renderBindTexture(uint32_t texture) { gles3::renderBindTexture(texture); }
void renderUploadTexture(uint32_t texture, int edge, const uint8_t* texels, bool clamp, bool nearest) {
    gles3::renderUploadTexture(texture, edge, texels, clamp, nearest);
}
void renderUpdateTexture(int x, int y, int width, int height, const uint8_t* texels) {
    gles3::renderUpdateTexture(x, y, width, height, texels);
}

// A copy is not waited for here. The wait serves a rasteriser that would make the
// next draw sampling the texture wait for all queued work; in a browser the GPU's
// process runs the commands in order anyway, and a finish would hold the page's
// thread until that process had drawn everything queued. The queued work is only
// handed over.
void renderCopyToTexture(int x, int y, int width, int height) {
    gles3::renderCopyToTexture(x, y, width, height);
    flushPolicyHandOver();
}

RenderLimits renderDrawLimits() { return gles3::renderDrawLimits(); }

void renderReadPixels(int x, int y, int width, int height, uint8_t* out) {
    gles3::renderReadPixels(x, y, width, height, out);
    flushPolicyEmptied();
}

void renderFlush() {
    flushPolicyEmptied();
    gles3::renderFlush();
}

void renderFinish() {
    flushPolicyEmptied();
    gles3::renderFinish();
}

bool renderReadbackOpen(RenderReadback* readback, int width, int height) {
    readback->width = width;
    readback->height = height;
    return gles3::renderReadbackOpen(readback);
}
void renderReadbackStart(RenderReadback* readback, int64_t n) { gles3::renderReadbackStart(readback, n); }
bool renderReadbackTake(RenderReadback* readback, int64_t n, uint8_t* to) {
    return gles3::renderReadbackTake(readback, n, to);
}
void renderReadbackClose(RenderReadback* readback) { gles3::renderReadbackClose(readback); }
