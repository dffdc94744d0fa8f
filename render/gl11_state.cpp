// The GL 1.1 backend's state calls: each is the GL call of its name, one to one,
// after the rules and bookkeeping both backends share (render/backend.h).
#include "platform/check.h"
#include "render/backend.h"
#include "render/flush_policy.h"
#include "render/render.h"
#include "render/state.h"

#include <GL/gl.h>

namespace {

// Both tables are indexed by renderStackIndex, so their entries must stay in the same order as
// each other and as that index.
constexpr GLenum matrixModes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
constexpr GLenum matrixQueries[3] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX};

GLenum capability(RenderSwitch which) {
    switch (which) {
        case RenderSwitch::DepthTest: return GL_DEPTH_TEST;
        case RenderSwitch::CullBackFaces: return GL_CULL_FACE;
        case RenderSwitch::Blending: return GL_BLEND;
        case RenderSwitch::Dithering: return GL_DITHER;
        case RenderSwitch::Texturing: return GL_TEXTURE_2D;
        case RenderSwitch::ScissorTest: return GL_SCISSOR_TEST;
        case RenderSwitch::SphereMap: return GL_TEXTURE_GEN_S;  // T follows S everywhere
    }
    // Reached only when the value is none of those listed above.
    return GL_DEPTH_TEST;
}

GLenum depthFunction(RenderDepthTest test) {
    switch (test) {
        case RenderDepthTest::Less: return GL_LESS;
        case RenderDepthTest::LessEqual: return GL_LEQUAL;
        case RenderDepthTest::Always: return GL_ALWAYS;
    }
    return GL_LESS;
}

}  // namespace

// The flush count, the mesh sizes and renderState are cleared before the backend test, because on
// GL ES 3 that test returns and nothing below it runs. The GL calls need a current context.
void renderStartUp() {
    flushPolicyReset();
    renderState = RenderState{};
    RENDER_ON_GLES3(renderStartUp());
    glShadeModel(GL_SMOOTH);
    // The generation mode is set once here for both coordinates; renderEnable and renderDisable
    // only turn generation on and off, and without these calls GL's default mode, eye-linear,
    // would apply.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glClearDepth(1.0);
}

void renderSelectMatrix(RenderMatrix which) {
    // Recorded ahead of the backend test so that the shared state is right on either backend.
    renderState.selected = which;
    RENDER_ON_GLES3(renderSelectMatrix(which));
    glMatrixMode(matrixModes[renderStackIndex(which)]);
}

void renderLoadIdentity() {
    RENDER_ON_GLES3(renderLoadIdentity());
    glLoadIdentity();
}

void renderLoadMatrix(const float* m) {
    RENDER_ON_GLES3(renderLoadMatrix(m));
    glLoadMatrixf(m);
}

// Like the rotation and the scaling, this multiplies the selected matrix on the right, so the call
// made last reaches a vertex first: after renderTranslate(5, 0, 0) and renderScale(2, 2, 2), x = 1
// becomes 2 and then 7.
void renderTranslate(float x, float y, float z) {
    RENDER_ON_GLES3(renderTranslate(x, y, z));
    glTranslatef(x, y, z);
}

void renderRotate(float degrees, float x, float y, float z) {
    RENDER_ON_GLES3(renderRotate(degrees, x, y, z));
    glRotatef(degrees, x, y, z);
}

void renderScale(float x, float y, float z) {
    RENDER_ON_GLES3(renderScale(x, y, z));
    glScalef(x, y, z);
}

void renderFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    ISOLINE_ASSERT(nearPlane > 0 && farPlane > 0, "the frustum's near and far distances are positive");
    RENDER_ON_GLES3(renderFrustum(left, right, bottom, top, nearPlane, farPlane));
    glFrustum(left, right, bottom, top, nearPlane, farPlane);
}

void renderPushMatrix() {
    // The shared bookkeeping has to come before the test that may return; renderPopMatrix keeps
    // the same order.
    renderStatePush();
    RENDER_ON_GLES3(renderPushMatrix());
    glPushMatrix();
}

void renderPopMatrix() {
    renderStatePop();
    RENDER_ON_GLES3(renderPopMatrix());
    glPopMatrix();
}

// Reads the matrix named by which, whichever one is selected; out needs room for 16 floats, stored
// column by column.
void renderGetMatrix(RenderMatrix which, float* out) {
    RENDER_ON_GLES3(renderGetMatrix(which, out));
    glGetFloatv(matrixQueries[renderStackIndex(which)], out);
}

void renderViewport(int x, int y, int width, int height) {
    ISOLINE_ASSERT(width >= 0 && height >= 0, "a viewport's size is not negative");
    RENDER_ON_GLES3(renderViewport(x, y, width, height));
    glViewport(x, y, width, height);
}

void renderScissor(int x, int y, int width, int height) {
    ISOLINE_ASSERT(width >= 0 && height >= 0, "a scissor box's size is not negative");
    RENDER_ON_GLES3(renderScissor(x, y, width, height));
    glScissor(x, y, width, height);
}

// Fills four ints: x, y, width and height.
void renderGetScissor(int* out) {
    RENDER_ON_GLES3(renderGetScissor(out));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    for (int k = 0; k < 4; k++) out[k] = box[k];
}

void renderEnable(RenderSwitch which) {
    RENDER_ON_GLES3(renderEnable(which));
    glEnable(capability(which));
    // Sphere mapping is two switches in GL, and capability names only the one for S; renderDisable
    // must mirror this, as renderIsEnabled asks about S alone.
    if (which == RenderSwitch::SphereMap) glEnable(GL_TEXTURE_GEN_T);
}

void renderDisable(RenderSwitch which) {
    RENDER_ON_GLES3(renderDisable(which));
    glDisable(capability(which));
    if (which == RenderSwitch::SphereMap) glDisable(GL_TEXTURE_GEN_T);
}

bool renderIsEnabled(RenderSwitch which) {
    RENDER_ON_GLES3(renderIsEnabled(which));
    return glIsEnabled(capability(which)) == GL_TRUE;
}

void renderBlend(RenderBlend mode) {
    RENDER_ON_GLES3(renderBlend(mode));
    switch (mode) {
        case RenderBlend::Over: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case RenderBlend::Add: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case RenderBlend::Darken: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

void renderDepthTest(RenderDepthTest test) {
    RENDER_ON_GLES3(renderDepthTest(test));
    glDepthFunc(depthFunction(test));
}

RenderDepthTest renderGetDepthTest() {
    RENDER_ON_GLES3(renderGetDepthTest());
    GLint function = GL_LESS;
    // GL is asked because a static mesh's display list can change the depth function when it is
    // called, without passing through renderDepthTest again.
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    if (function == GL_LEQUAL) return RenderDepthTest::LessEqual;
    if (function == GL_ALWAYS) return RenderDepthTest::Always;
    ISOLINE_ASSERT(function == GL_LESS, "the depth function is one the layer sets");
    return RenderDepthTest::Less;
}

void renderDepthWrites(bool on) {
    RENDER_ON_GLES3(renderDepthWrites(on));
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

bool renderGetDepthWrites() {
    RENDER_ON_GLES3(renderGetDepthWrites());
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    return writes == GL_TRUE;
}

void renderColourWrites(bool on) {
    RENDER_ON_GLES3(renderColourWrites(on));
    const GLboolean w = on ? GL_TRUE : GL_FALSE;
    glColorMask(w, w, w, w);
}

void renderClearColour(float red, float green, float blue, float alpha) {
    RENDER_ON_GLES3(renderClearColour(red, green, blue, alpha));
    glClearColor(red, green, blue, alpha);
}

// Writes four floats: red, green, blue and alpha.
void renderGetClearColour(float* out) {
    RENDER_ON_GLES3(renderGetClearColour(out));
    glGetFloatv(GL_COLOR_CLEAR_VALUE, out);
}

// GL applies the write masks and the scissor box to clears too: with depth writes off, clearing
// the depth buffer changes nothing.
void renderClear(unsigned buffers) {
    ISOLINE_ASSERT(buffers != 0 && (buffers & ~3u) == 0, "a clear names the colour buffer, the depth buffer or both");
    RENDER_ON_GLES3(renderClear(buffers));
    GLbitfield mask = 0;
    if (buffers & RenderColourBuffer) mask |= GL_COLOR_BUFFER_BIT;
    if (buffers & RenderDepthBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
}

void renderColour(float red, float green, float blue, float alpha) {
    RENDER_ON_GLES3(renderColour(red, green, blue, alpha));
    glColor4f(red, green, blue, alpha);
}

// GL maps 0 to 255 onto 0 to 1, so 128 becomes about 0.502. As with renderColour, the value is not
// used while the colour array is on, and is undefined after such a draw, so it must be set again.
void renderColourBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    RENDER_ON_GLES3(renderColourBytes(red, green, blue, alpha));
    glColor4ub(red, green, blue, alpha);
}
