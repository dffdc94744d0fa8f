// The GL ES 3 backend's entry points: render.h's calls of the same names, reached
// through RENDER_ON_GLES3 (backend.h) when that backend is chosen. Each keeps the
// promise render.h states for it.
#pragma once

#include "render/frame_readback.h"
#include "render/render.h"

namespace gles3 {

RenderContextCheck renderCheckContext();
void renderStartUp();
void renderSelectMatrix(RenderMatrix which);
void renderLoadIdentity();
void renderLoadMatrix(const float* m);
void renderTranslate(float x, float y, float z);
void renderRotate(float degrees, float x, float y, float z);
void renderScale(float x, float y, float z);
void renderFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
void renderPushMatrix();
void renderPopMatrix();
void renderGetMatrix(RenderMatrix which, float* out);
void renderViewport(int x, int y, int width, int height);
void renderScissor(int x, int y, int width, int height);
void renderGetScissor(int* out);
void renderEnable(RenderSwitch which);
void renderDisable(RenderSwitch which);
bool renderIsEnabled(RenderSwitch which);
void renderBlend(RenderBlend mode);
void renderDepthTest(RenderDepthTest test);
RenderDepthTest renderGetDepthTest();
void renderDepthWrites(bool on);
bool renderGetDepthWrites();
void renderColourWrites(bool on);
void renderClearColour(float red, float green, float blue, float alpha);
void renderGetClearColour(float* out);
void renderClear(unsigned buffers);
void renderColour(float red, float green, float blue, float alpha);
void renderColourBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// Keeps the pointers, not the vertices: their memory must stay valid until the last draw or static
// mesh made from them.
void renderVertexArrays(const RenderVertexArrays& arrays);
void renderVertexColours(bool on);
// Uploads from vertex 0 through the highest index, however few vertices are drawn. With all four
// attributes packed in a 36-byte stride and a highest index of 9, that is 9 * 36 + 36 = 360 bytes.
// A count of 0 does nothing.
void renderDrawTriangles(const uint32_t* indices, int count);
void renderApplyPass(const RenderPass& pass);
// Returns the mesh's place in the list plus one, so the first is 1, or 0 when its buffers cannot
// be generated. The vertex colour switch counts as it stands at this call.
uint32_t renderMakeStaticMesh(const RenderPass* const* passes, int passCount, const uint32_t* indices, int count);
// The state of the last pass applied stays in force afterwards.
void renderDrawStaticMesh(uint32_t mesh);
uint32_t renderMakeTexture();
void renderBindTexture(uint32_t texture);
// Leaves the texture bound and marks it complete, without which setUniforms keeps texturing off.
void renderUploadTexture(uint32_t texture, int edge, const uint8_t* texels, bool clamp, bool nearest);
// Writes into the texture bound last, so the target is bound first.
void renderUpdateTexture(int x, int y, int width, int height, const uint8_t* texels);
void renderCopyToTexture(int x, int y, int width, int height);
RenderLimits renderDrawLimits();
void renderReadPixels(int x, int y, int width, int height, uint8_t* out);
void renderFlush();
void renderFinish();
// Makes the buffers for the frame size the read-back was given.
bool renderReadbackOpen(RenderReadback* readback);
// Frame n uses buffers[n % 2], so n must not be negative, and frame 6 must be taken before frame 8
// is started over it.
void renderReadbackStart(RenderReadback* readback, int64_t n);
bool renderReadbackTake(RenderReadback* readback, int64_t n, uint8_t* to);
void renderReadbackClose(RenderReadback* readback);

}  // namespace gles3
