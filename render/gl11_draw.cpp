// The GL 1.1 backend's draws, static meshes (display lists) and textures: each call
// makes the GL calls of today's drawing in their order, so the picture is GL's own,
// after the rules and bookkeeping both backends share (render/backend.h).
#include "platform/check.h"
#include "render/backend.h"
#include "render/flush_policy.h"
#include "render/render.h"
#include "render/state.h"

#include <GL/gl.h>

namespace {

uint32_t packedSize(int width, int height) {
    return static_cast<uint32_t>(width) << 16 | static_cast<uint32_t>(height);
}

uint32_t textureSize(uint32_t texture) {
    return texture < renderState.textureSizes.size() ? renderState.textureSizes[texture] : 0;
}

void noteTextureSize(uint32_t texture, int width, int height) {
    if (texture >= renderState.textureSizes.size()) renderState.textureSizes.resize(texture + 1, 0);
    renderState.textureSizes[texture] = packedSize(width, height);
}

}  // namespace

void renderVertexArrays(const RenderVertexArrays& arrays) {
    renderState.arraysSet = true;
    RENDER_ON_GLES3(renderVertexArrays(arrays));
    glVertexPointer(3, GL_FLOAT, arrays.stride, arrays.position);
    glNormalPointer(GL_FLOAT, arrays.stride, arrays.normal);
    glTexCoordPointer(2, GL_FLOAT, arrays.stride, arrays.texCoord);
    glColorPointer(4, GL_UNSIGNED_BYTE, arrays.stride, arrays.colour);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    // The colour array stays as renderVertexColours leaves it (the context starts it off).
}

void renderVertexColours(bool on) {
    RENDER_ON_GLES3(renderVertexColours(on));
    if (on)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glDisableClientState(GL_COLOR_ARRAY);
}

void renderDrawTriangles(const uint32_t* indices, int count) {
    ISOLINE_ASSERT(count >= 0 && count % 3 == 0, "triangles take a multiple of three indices");
    ISOLINE_ASSERT(count == 0 || (indices && renderState.arraysSet), "a draw has its indices and vertex arrays");
    RENDER_ON_GLES3_THEN(renderDrawTriangles(indices, count), flushPolicyQueued(count));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
    if (!renderState.recordingMesh) flushPolicyQueued(count);
}

void renderApplyPass(const RenderPass& pass) {
    RENDER_ON_GLES3(renderApplyPass(pass));
    glBindTexture(GL_TEXTURE_2D, pass.texture);
    renderDepthWrites(pass.depthWrites);
    renderDepthTest(pass.depth);
    if (pass.sphereMap)
        renderEnable(RenderSwitch::SphereMap);
    else
        renderDisable(RenderSwitch::SphereMap);
    renderBlend(pass.blend);
}

uint32_t renderMakeStaticMesh(const RenderPass* const* passes, int passCount, const uint32_t* indices, int count) {
    ISOLINE_ASSERT(passCount >= 1, "a static mesh draws at least once");
    ISOLINE_ASSERT(count >= 0 && count % 3 == 0 && (count == 0 || (indices && renderState.arraysSet)),
                   "a static mesh has its indices and vertex arrays");
#if defined(ISOLINE_RENDER_GLES3)
    if (renderBackendChosen == RenderBackend::Gles3) {
        const uint32_t made = gles3::renderMakeStaticMesh(passes, passCount, indices, count);
        if (made != 0) flushPolicyMeshMade(made, count * passCount);
        return made;
    }
#endif
    const GLuint name = glGenLists(1);
    if (name == 0) return 0;
    // The list records the passes' state changes and the draws with the vertices'
    // values (and colours, if the colour array is on) dereferenced now.
    glNewList(name, GL_COMPILE);
    renderState.recordingMesh = true;
    for (int k = 0; k < passCount; k++) {
        if (passes[k]) renderApplyPass(*passes[k]);
        renderDrawTriangles(indices, count);
    }
    renderState.recordingMesh = false;
    glEndList();
    flushPolicyMeshMade(name, count * passCount);
    return name;
}

void renderDrawStaticMesh(uint32_t mesh) {
    ISOLINE_ASSERT(mesh != 0, "a static mesh drawn was made by renderMakeStaticMesh");
    RENDER_ON_GLES3_THEN(renderDrawStaticMesh(mesh), flushPolicyMeshQueued(mesh));
    glCallList(mesh);
    flushPolicyMeshQueued(mesh);
}

uint32_t renderMakeTexture() {
    RENDER_ON_GLES3(renderMakeTexture());
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void renderBindTexture(uint32_t texture) {
    RENDER_ON_GLES3(renderBindTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void renderUploadTexture(uint32_t texture, int edge, const uint8_t* texels, bool clamp, bool nearest) {
    ISOLINE_ASSERT(edge >= 1 && edge <= 1024 && (edge & (edge - 1)) == 0, "a texture's edge is a power of two");
    RENDER_ON_GLES3(renderUploadTexture(texture, edge, texels, clamp, nearest));
    glBindTexture(GL_TEXTURE_2D, texture);
    noteTextureSize(texture, edge, edge);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);  // colour times texel
    const GLint wrap = clamp ? GL_CLAMP : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void renderUpdateTexture(int x, int y, int width, int height, const uint8_t* texels) {
    ISOLINE_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0, "an update lies inside the texture");
    RENDER_ON_GLES3(renderUpdateTexture(x, y, width, height, texels));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

void renderCopyToTexture(int x, int y, int width, int height) {
    ISOLINE_ASSERT(width >= 0 && height >= 0, "a copy's size is not negative");
    RENDER_ON_GLES3_THEN(renderCopyToTexture(x, y, width, height), flushPolicyCopied());
    // A texture copied at the size it already has keeps its storage and is copied
    // into in place: on llvmpipe that copy is queued like a draw, where redefining the
    // image first waits for everything queued (0.6 ms a capture at 160 s). The texels
    // are the same either way. (A static mesh's passes bind textures too, so the
    // binding is asked for rather than tracked.)
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const uint32_t texture = static_cast<uint32_t>(bound);
    if (width > 0 && height > 0 && textureSize(texture) == packedSize(width, height)) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    } else {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, width, height, 0);
        noteTextureSize(texture, width, height);
    }
    flushPolicyCopied();
}

void renderReadPixels(int x, int y, int width, int height, uint8_t* out) {
    ISOLINE_ASSERT(width >= 0 && height >= 0 && (out || width * height == 0), "a read-back has room for its pixels");
    RENDER_ON_GLES3_THEN(renderReadPixels(x, y, width, height, out), flushPolicyEmptied());
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    flushPolicyEmptied();
}

void renderFlush() {
    flushPolicyEmptied();
    RENDER_ON_GLES3(renderFlush());
    glFlush();
}

void renderFinish() {
    flushPolicyEmptied();
    RENDER_ON_GLES3(renderFinish());
    glFinish();
}
