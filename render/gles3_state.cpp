// The GL ES 3 backend's state calls: what GL ES has is set in GL ES; the matrix
// stacks, the current colour, texturing and sphere mapping are kept here and reach
// the program at each draw.
#include "platform/check.h"
#include "render/gles3.h"
#include "render/gles3_context.h"

namespace gles3 {

// The backend's one shared record: the matrix stacks, the two program switches, the shader
// program, the stream buffers and the read-back copies. The calls below assume renderStartUp has
// filled it, since it needs a current GL context to do so.
Context context;

namespace {

int stackIndex(RenderMatrix which) { return static_cast<int>(which); }

// The switches GL ES has itself; texturing and sphere mapping are the program's.
GLenum capability(RenderSwitch which) {
    // The last two cases leave the switch and return 0, which names no GL capability. Callers ask
    // programSwitch first, so that 0 does not reach glEnable, glDisable or glIsEnabled.
    switch (which) {
        case RenderSwitch::DepthTest: return GL_DEPTH_TEST;
        case RenderSwitch::CullBackFaces: return GL_CULL_FACE;
        case RenderSwitch::Blending: return GL_BLEND;
        case RenderSwitch::Dithering: return GL_DITHER;
        case RenderSwitch::ScissorTest: return GL_SCISSOR_TEST;
        case RenderSwitch::Texturing:
        case RenderSwitch::SphereMap: break;
    }
    return 0;
}

// A null result means the switch is GL's own; otherwise the pointer leads to the live flag, for
// reading or writing.
bool* programSwitch(RenderSwitch which) {
    if (which == RenderSwitch::Texturing) return &context.texturing;
    if (which == RenderSwitch::SphereMap) return &context.sphereMap;
    return nullptr;
}

void setTop(const Matrix& m) { top() = m; }

}  // namespace

Matrix& top() {
    const int k = stackIndex(context.selected);
    // The depth counts entries, so the top sits one below it: at depth 1 it is entry 0. A depth of
    // 0 would index before the array, hence the check in renderPopMatrix.
    return context.stacks[k][context.depth[k] - 1];
}

void renderStartUp() {
    // This must come first: it resets every field, so a program or buffer name stored earlier
    // would be lost.
    context = Context{};
    // Entry 0 is enough, because a push writes an upper entry before it can become the top.
    for (auto& stack : context.stacks) stack[0] = identityMatrix();
    context.program = makeProgram();
    ISOLINE_ASSERT(context.program.name != 0, "the backend's shaders compile on a GL ES 3.0 context");
    glGenBuffers(1, &context.streamVertices);
    glGenBuffers(1, &context.streamIndices);
    // GL is asked once here; from then on the setters update these copies, so the getters need no
    // query. The first scissor box depends on the window, so it has to be read.
    ReadBackState& held = context.readBack;
    glGetIntegerv(GL_SCISSOR_BOX, held.scissor);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, held.clearColour);
    glGetIntegerv(GL_DEPTH_FUNC, &held.depthFunction);
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    held.depthWrites = writes == GL_TRUE;
    glClearDepthf(1.0f);
    // GL ES starts a generic attribute at 0, 0, 0, 1, so without this call meshes drawn without
    // vertex colours would come out black.
    glVertexAttrib4f(ColourAttribute, 1, 1, 1, 1);  // GL 1.1's current colour at the start
    // Back faces and counter-clockwise fronts are GL ES's defaults as they are GL 1.1's.
}

void renderSelectMatrix(RenderMatrix which) { context.selected = which; }

void renderLoadIdentity() { setTop(identityMatrix()); }

void renderLoadMatrix(const float* m) {
    Matrix loaded;
    for (int k = 0; k < 16; k++) loaded.m[k] = m[k];
    setTop(loaded);
}

// The new step goes on the right, so it acts on a vertex before the steps already there. After a
// translation by 5 in x and then a scale by 2, x = 1 becomes 2 and then 7.
void renderTranslate(float x, float y, float z) { setTop(multiply(top(), translation(x, y, z))); }

void renderRotate(float degrees, float x, float y, float z) { setTop(multiply(top(), rotation(degrees, x, y, z))); }

void renderScale(float x, float y, float z) { setTop(multiply(top(), scaling(x, y, z))); }

void renderFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    ISOLINE_ASSERT(nearPlane > 0 && farPlane > 0, "the frustum's near and far distances are positive");
    // The parameter top hides the function of that name, so the call has to be qualified.
    setTop(multiply(gles3::top(),
                    frustum(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                            static_cast<float>(top), static_cast<float>(nearPlane), static_cast<float>(farPlane))));
}

void renderPushMatrix() {
    const int k = stackIndex(context.selected);
    ISOLINE_ASSERT(context.depth[k] < renderStackDepth[k], "a push never overflows its stack");
    // The copy is made before the depth grows: at depth 1, entry 0 goes to entry 1 and the depth
    // becomes 2. The check above keeps the index inside the stack, at most 1 for projection and
    // texture.
    context.stacks[k][context.depth[k]] = context.stacks[k][context.depth[k] - 1];
    context.depth[k]++;
}

void renderPopMatrix() {
    const int k = stackIndex(context.selected);
    ISOLINE_ASSERT(context.depth[k] > 1, "a pop never takes a stack's last entry");
    // The popped entry keeps its old values until the next push overwrites it.
    context.depth[k]--;
}

void renderGetMatrix(RenderMatrix which, float* out) {
    const int k = stackIndex(which);
    // Indexes the named stack directly, because top() would give the selected one.
    const Matrix& m = context.stacks[k][context.depth[k] - 1];
    for (int i = 0; i < 16; i++) out[i] = m.m[i];
}

void renderViewport(int x, int y, int width, int height) {
    ISOLINE_ASSERT(width >= 0 && height >= 0, "a viewport's size is not negative");
    glViewport(x, y, width, height);
}

void renderScissor(int x, int y, int width, int height) {
    ISOLINE_ASSERT(width >= 0 && height >= 0, "a scissor box's size is not negative");
    glScissor(x, y, width, height);
    const GLint box[4] = {x, y, width, height};
    for (int k = 0; k < 4; k++) context.readBack.scissor[k] = box[k];
}

void renderGetScissor(int* out) {
    for (int k = 0; k < 4; k++) out[k] = context.readBack.scissor[k];
}

void renderEnable(RenderSwitch which) {
    // A non-null pointer takes the first branch and makes no GL call; the flag takes effect at the
    // next draw.
    if (bool* own = programSwitch(which))
        *own = true;
    else
        glEnable(capability(which));
}

void renderDisable(RenderSwitch which) {
    if (bool* own = programSwitch(which))
        *own = false;
    else
        glDisable(capability(which));
}

bool renderIsEnabled(RenderSwitch which) {
    if (const bool* own = programSwitch(which)) return *own;
    return glIsEnabled(capability(which)) == GL_TRUE;
}

void renderBlend(RenderBlend mode) {
    // This sets the factors only; the Blending switch decides whether they apply. With source 0.8,
    // source alpha 0.25 and destination 0.4, Over gives 0.2 + 0.3 = 0.5, Add gives 0.2 + 0.4 = 0.6
    // and Darken gives 0.4 x 0.75 = 0.3.
    switch (mode) {
        case RenderBlend::Over: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case RenderBlend::Add: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case RenderBlend::Darken: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

void renderDepthTest(RenderDepthTest test) {
    GLint function = GL_LESS;
    switch (test) {
        case RenderDepthTest::Less: function = GL_LESS; break;
        case RenderDepthTest::LessEqual: function = GL_LEQUAL; break;
        case RenderDepthTest::Always: function = GL_ALWAYS; break;
    }
    glDepthFunc(static_cast<GLenum>(function));
    // Kept in step with GL, as renderGetDepthTest answers from this copy alone.
    context.readBack.depthFunction = function;
}

RenderDepthTest renderGetDepthTest() {
    const GLint function = context.readBack.depthFunction;
    if (function == GL_LEQUAL) return RenderDepthTest::LessEqual;
    if (function == GL_ALWAYS) return RenderDepthTest::Always;
    // GL's initial function is also GL_LESS, so this holds before the first renderDepthTest call
    // too.
    ISOLINE_ASSERT(function == GL_LESS, "the depth function is one the layer sets");
    return RenderDepthTest::Less;
}

void renderDepthWrites(bool on) {
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    context.readBack.depthWrites = on;
}

bool renderGetDepthWrites() { return context.readBack.depthWrites; }

void renderColourWrites(bool on) {
    const GLboolean w = on ? GL_TRUE : GL_FALSE;
    glColorMask(w, w, w, w);
}

void renderClearColour(float red, float green, float blue, float alpha) {
    glClearColor(red, green, blue, alpha);
    const GLfloat colour[4] = {red, green, blue, alpha};
    for (int k = 0; k < 4; k++) context.readBack.clearColour[k] = colour[k];
}

void renderGetClearColour(float* out) {
    for (int k = 0; k < 4; k++) out[k] = context.readBack.clearColour[k];
}

void renderClear(unsigned buffers) {
    // 3 is the colour bit 1 plus the depth bit 2, so 1, 2 and 3 pass, while 0 or a stray bit such
    // as 4 fails.
    ISOLINE_ASSERT(buffers != 0 && (buffers & ~3u) == 0, "a clear names the colour buffer, the depth buffer or both");
    GLbitfield mask = 0;
    if (buffers & RenderColourBuffer) mask |= GL_COLOR_BUFFER_BIT;
    if (buffers & RenderDepthBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
}

// The current colour is the colour attribute's value while its array is off; GL 1.1
// clamps it to 0..1 when it is given, the vertex shader when it is used.
void renderColour(float red, float green, float blue, float alpha) {
    glVertexAttrib4f(ColourAttribute, red, green, blue, alpha);
}

void renderColourBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    // The float divisor avoids integer division, which would turn every byte below 255 into 0: 255
    // gives 1.0 and 128 about 0.502.
    glVertexAttrib4f(ColourAttribute, red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

}  // namespace gles3
