/*
 * Reads the GL state that sets a fragment's cost out of the current context into a comparable
 * value, sets it again for a measuring draw, and names it in text. The reader fills in a setting
 * only while its feature is on and leaves the zero default otherwise, so leftovers of a disabled
 * feature don't split one kind into several. The ordering, the setter and the text rely on those
 * same conditions. Reading and setting both need a current context with the fixed-function calls.
 */
#include "bench/frames/fill_kind.h"

#include <tuple>

namespace {

// The fields that make two kinds different; the texture is only a sample of one.
auto key(const FillKind& k) {
    // A tuple of references into k, compared field by field in this order, so it must not outlive
    // k. A new field that changes a fragment's cost has to be added here, or kinds that differ
    // only in it count as one.
    return std::tie(k.textured, k.minFilter, k.magFilter, k.wrap, k.sphereMap, k.vertexColours, k.blend, k.source,
                    k.destination, k.depthTest, k.depthFunc, k.depthWrite, k.colourWrite);
}

const char* filterName(GLint filter) {
    switch (filter) {
        case GL_NEAREST: return "nearest";
        case GL_LINEAR: return "linear";
        case GL_NEAREST_MIPMAP_NEAREST: return "nearest-mip-nearest";
        case GL_LINEAR_MIPMAP_NEAREST: return "linear-mip-nearest";
        case GL_NEAREST_MIPMAP_LINEAR: return "nearest-mip-linear";
        case GL_LINEAR_MIPMAP_LINEAR: return "linear-mip-linear";
        default: return "?";
    }
}

const char* wrapName(GLint wrap) {
    switch (wrap) {
        case GL_REPEAT: return "repeat";
        case GL_CLAMP: return "clamp";
        case 0x812F: return "clamp-to-edge";  // GL_CLAMP_TO_EDGE, not in GL 1.1's header
        default: return "?";
    }
}

const char* factorName(GLint factor) {
    switch (factor) {
        case GL_ZERO: return "zero";
        case GL_ONE: return "one";
        case GL_SRC_ALPHA: return "src_alpha";
        case GL_ONE_MINUS_SRC_ALPHA: return "1-src_alpha";
        case GL_SRC_COLOR: return "src_colour";
        case GL_ONE_MINUS_SRC_COLOR: return "1-src_colour";
        case GL_DST_COLOR: return "dst_colour";
        case GL_ONE_MINUS_DST_COLOR: return "1-dst_colour";
        case GL_DST_ALPHA: return "dst_alpha";
        case GL_ONE_MINUS_DST_ALPHA: return "1-dst_alpha";
        default: return "?";
    }
}

const char* depthName(GLint func) {
    switch (func) {
        case GL_NEVER: return "never";
        case GL_LESS: return "less";
        case GL_EQUAL: return "equal";
        case GL_LEQUAL: return "lequal";
        case GL_GREATER: return "greater";
        case GL_NOTEQUAL: return "notequal";
        case GL_GEQUAL: return "gequal";
        case GL_ALWAYS: return "always";
        default: return "?";
    }
}

void setCapability(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

// Two kinds that differ only in texture are equivalent: neither is less than the other.
bool FillKind::operator<(const FillKind& o) const { return key(*this) < key(o); }

// The depthTest check is needed: with the test off depthFunc stays 0, which is not GL_ALWAYS
// either.
bool FillKind::rejects() const { return depthTest && depthFunc != GL_ALWAYS; }

FillKind currentFillKind() {
    FillKind k;
    k.textured = glIsEnabled(GL_TEXTURE_2D);
    if (k.textured) {
        GLint binding = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        k.texture = static_cast<GLuint>(binding);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &k.minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &k.magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &k.wrap);
        // Both coordinates must be generated; with only one of them on, the kind counts as not
        // sphere mapped.
        k.sphereMap = glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T);
    }
    k.vertexColours = glIsEnabled(GL_COLOR_ARRAY);
    k.blend = glIsEnabled(GL_BLEND);
    if (k.blend) {
        glGetIntegerv(GL_BLEND_SRC, &k.source);
        glGetIntegerv(GL_BLEND_DST, &k.destination);
    }
    k.depthTest = glIsEnabled(GL_DEPTH_TEST);
    // With the test off depthWrite stays false even if the mask is open.
    if (k.depthTest) {
        glGetIntegerv(GL_DEPTH_FUNC, &k.depthFunc);
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        k.depthWrite = writes;
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // One open channel is enough: a mask of red alone gives true, and applyFillKind then opens all
    // four.
    k.colourWrite = mask[0] || mask[1] || mask[2] || mask[3];
    return k;
}

void applyFillKind(const FillKind& k) {
    setCapability(GL_TEXTURE_2D, k.textured);
    // Filters and wrap are parameters of the texture object, so binding it brings them along; the
    // name must still exist in this context.
    if (k.textured) glBindTexture(GL_TEXTURE_2D, k.texture);
    setCapability(GL_TEXTURE_GEN_S, k.sphereMap);
    setCapability(GL_TEXTURE_GEN_T, k.sphereMap);
    if (k.sphereMap) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
    setCapability(GL_BLEND, k.blend);
    if (k.blend) glBlendFunc(static_cast<GLenum>(k.source), static_cast<GLenum>(k.destination));
    setCapability(GL_DEPTH_TEST, k.depthTest);
    if (k.depthTest) glDepthFunc(static_cast<GLenum>(k.depthFunc));
    // The mask also governs glClear: after a kind without depth writes, a depth clear does nothing
    // until the mask is opened again.
    glDepthMask(k.depthWrite ? GL_TRUE : GL_FALSE);
    const GLboolean c = k.colourWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

// Trilinear minification with linear magnification, repeated, no blend or depth test and colour
// writes off gives "tex linear-mip-linear/linear repeat, no colour". Values the name tables lack
// all print as "?", so different kinds can share a text.
std::string describeFillKind(const FillKind& k) {
    std::string s;
    if (k.textured) {
        s = std::string("tex ") + filterName(k.minFilter);
        if (k.magFilter != k.minFilter) s += std::string("/") + filterName(k.magFilter);
        s += std::string(" ") + wrapName(k.wrap);
        if (k.sphereMap) s += " sphere";
    } else {
        s = "flat";
    }
    if (k.vertexColours) s += ", colours";
    if (k.blend) s += std::string(", blend ") + factorName(k.source) + "+" + factorName(k.destination);
    if (k.depthTest) s += std::string(", depth ") + depthName(k.depthFunc) + (k.depthWrite ? " write" : "");
    if (!k.colourWrite) s += ", no colour";
    return s;
}
