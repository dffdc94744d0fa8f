// The GL ES 3 backend's draws, static meshes and textures. Vertices live in client
// memory (render.h's arrays), which GL ES 3 on WebGL cannot draw from: each draw
// streams the vertices its indices reach into one buffer, and a static mesh copies
// them into buffers of its own once, when it is made, and never uploads again.
// A per-frame mesh drawn in two passes is streamed twice: the layer has no frame
// boundary at which a copy could be known to be stale, and render.h promises that
// the arrays are read at each draw.
#include "platform/check.h"
#include "render/draw_limits.h"
#include "render/gles3.h"
#include "render/gles3_context.h"

#include <algorithm>
#include <cstring>

namespace gles3 {

namespace {

// The bytes of the arrays that indices reach, and where each attribute sits in them.
struct VertexSpan {
    const uint8_t* start = nullptr;
    GLsizeiptr size = 0;
    VertexLayout layout;
};

VertexSpan spanOf(const RenderVertexArrays& arrays, bool colours, const uint32_t* indices, int count) {
    uint32_t last = 0;
    for (int k = 0; k < count; k++) last = std::max(last, indices[k]);
    const uint8_t* fields[4] = {reinterpret_cast<const uint8_t*>(arrays.position),
                                reinterpret_cast<const uint8_t*>(arrays.normal),
                                reinterpret_cast<const uint8_t*>(arrays.texCoord), colours ? arrays.colour : nullptr};
    const GLsizeiptr sizes[4] = {12, 12, 8, 4};
    VertexSpan span;
    const uint8_t* end = nullptr;
    for (int k = 0; k < 4; k++) {
        if (!fields[k]) continue;
        if (!span.start || fields[k] < span.start) span.start = fields[k];
        end = std::max(end, fields[k] + sizes[k]);
    }
    span.size = static_cast<GLsizeiptr>(last) * arrays.stride + (end - span.start);
    const auto offset = [&](const uint8_t* field) { return field ? field - span.start : 0; };
    span.layout = VertexLayout{offset(fields[0]), offset(fields[1]), offset(fields[2]),
                               offset(fields[3]), arrays.stride,     colours};
    return span;
}

void bindTexture(uint32_t texture) {
    context.boundTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void markComplete(uint32_t texture) {
    if (context.complete.size() <= texture) context.complete.resize(texture + 1, 0);
    context.complete[texture] = 1;
}

}  // namespace

void setUniforms() {
    const Program& p = context.program;
    const Matrix modelView = topOf(RenderMatrix::ModelView);
    glUniformMatrix4fv(p.modelView, 1, GL_FALSE, modelView.m);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, topOf(RenderMatrix::Projection).m);
    glUniformMatrix4fv(p.texture, 1, GL_FALSE, topOf(RenderMatrix::Texture).m);
    float normal[9];
    normalMatrix(modelView, normal);
    glUniformMatrix3fv(p.normal, 1, GL_FALSE, normal);
    glUniform1i(p.sphereMap, context.sphereMap ? 1 : 0);
    const uint32_t bound = context.boundTexture;
    const bool complete = bound < context.complete.size() && context.complete[bound];
    glUniform1i(p.texturing, context.texturing && complete ? 1 : 0);
}

void pointAttributes(const VertexLayout& layout) {
    const auto at = [](GLintptr offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, layout.stride, at(layout.position));
    glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, layout.stride, at(layout.normal));
    glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, layout.stride, at(layout.texCoord));
    glEnableVertexAttribArray(PositionAttribute);
    glEnableVertexAttribArray(NormalAttribute);
    glEnableVertexAttribArray(TexCoordAttribute);
    if (layout.colours) {
        glVertexAttribPointer(ColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, at(layout.colour));
        glEnableVertexAttribArray(ColourAttribute);
    } else {
        glDisableVertexAttribArray(ColourAttribute);  // the current colour
    }
}

void renderVertexArrays(const RenderVertexArrays& arrays) { context.arrays = arrays; }

void renderVertexColours(bool on) { context.vertexColours = on; }

void renderDrawTriangles(const uint32_t* indices, int count) {
    if (count == 0) return;
    const VertexSpan span = spanOf(context.arrays, context.vertexColours, indices, count);
    // Orphaned and refilled: the rasteriser may still be reading the last draw's copy.
    glBindBuffer(GL_ARRAY_BUFFER, context.streamVertices);
    glBufferData(GL_ARRAY_BUFFER, span.size, span.start, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, context.streamIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 4, indices, GL_STREAM_DRAW);
    pointAttributes(span.layout);
    setUniforms();
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

void renderApplyPass(const RenderPass& pass) {
    bindTexture(pass.texture);
    gles3::renderDepthWrites(pass.depthWrites);
    gles3::renderDepthTest(pass.depth);
    context.sphereMap = pass.sphereMap;
    gles3::renderBlend(pass.blend);
}

uint32_t renderMakeStaticMesh(const RenderPass* const* passes, int passCount, const uint32_t* indices, int count) {
    StaticMesh mesh;
    mesh.count = count;
    for (int k = 0; k < passCount; k++) {
        mesh.passes.push_back(passes[k] ? *passes[k] : RenderPass{});
        mesh.passGiven.push_back(passes[k] ? 1 : 0);
    }
    if (count > 0) {
        const VertexSpan span = spanOf(context.arrays, context.vertexColours, indices, count);
        mesh.layout = span.layout;
        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        if (!buffers[0] || !buffers[1]) return 0;
        mesh.vertices = buffers[0];
        mesh.indices = buffers[1];
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, span.size, span.start, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 4, indices, GL_STATIC_DRAW);
    }
    context.meshes.push_back(std::move(mesh));
    return static_cast<uint32_t>(context.meshes.size());
}

void renderDrawStaticMesh(uint32_t name) {
    ISOLINE_ASSERT(name != 0 && name <= context.meshes.size(), "a static mesh drawn was made by renderMakeStaticMesh");
    const StaticMesh& mesh = context.meshes[name - 1];
    if (mesh.count > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        pointAttributes(mesh.layout);
    }
    for (size_t k = 0; k < mesh.passes.size(); k++) {
        if (mesh.passGiven[k]) gles3::renderApplyPass(mesh.passes[k]);
        if (mesh.count == 0) continue;
        setUniforms();
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
}

uint32_t renderMakeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void renderBindTexture(uint32_t texture) { bindTexture(texture); }

// GL 1.1's GL_CLAMP blends the edge texels with the border colour (black, alpha 0)
// half a texel from the edge under linear filtering; GL ES has no border, so a
// clamped texture is clamped to its edge texels: the outermost half texel shows the
// edge's colour instead of a blend towards transparent black.
void renderUploadTexture(uint32_t texture, int edge, const uint8_t* texels, bool clamp, bool nearest) {
    bindTexture(texture);
    const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    markComplete(texture);
}

void renderUpdateTexture(int x, int y, int width, int height, const uint8_t* texels) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

void renderCopyToTexture(int x, int y, int width, int height) {
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, width, height, 0);
}

void renderReadPixels(int x, int y, int width, int height, uint8_t* out) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

void renderFlush() { glFlush(); }

void renderFinish() { glFinish(); }

RenderLimits renderDrawLimits() {
    GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return smallestDrawLimits(viewport[0], viewport[1], texture, renderbuffer);
}

}  // namespace gles3
