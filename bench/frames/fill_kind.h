// A fragment's kind: the part of the context's state that decides what one
// fragment costs the rasteriser (its texture fetch, its colour inputs, its blend,
// its depth test and writes). Read from the context at a draw; set again for the
// full-screen quads that measure what a million fragments of the kind cost.
#pragma once

#include <GL/gl.h>

#include <string>

struct FillKind {
    bool textured = false;       // GL_TEXTURE_2D on
    GLint minFilter = 0;         // the bound texture's, when textured (GL_NEAREST, GL_LINEAR, ...)
    GLint magFilter = 0;         //   "
    GLint wrap = 0;              // the bound texture's GL_TEXTURE_WRAP_S, when textured
    bool sphereMap = false;      // texture coordinates generated (GL_TEXTURE_GEN_S and _T on), when textured
    bool vertexColours = false;  // the colour array on (a list's: when compiled): a colour interpolated per fragment
    bool blend = false;          // GL_BLEND on
    GLint source = 0;            // GL_BLEND_SRC_RGB, when blending
    GLint destination = 0;       // GL_BLEND_DST_RGB, when blending
    bool depthTest = false;      // GL_DEPTH_TEST on
    GLint depthFunc = 0;         // when testing depth
    bool depthWrite = false;     // GL_DEPTH_WRITEMASK (only when testing depth: GL writes no depth without the test)
    bool colourWrite = false;    // any of GL_COLOR_WRITEMASK's four
    // Not part of the kind: a texture with its parameters, bound for the measuring quads.
    GLuint texture = 0;

    bool operator<(const FillKind& o) const;
    // Fragments of this kind can fail the depth test (a depth function other than GL_ALWAYS).
    bool rejects() const;
};

// The kind of the fragments a draw made now would produce.
FillKind currentFillKind();
// Sets the state of kind k (all the state FillKind names); the caller saves and
// restores the context's around it.
void applyFillKind(const FillKind& k);
// A short name, e.g. "tex linear repeat sphere, colours, blend src_alpha+one, depth lequal write".
std::string describeFillKind(const FillKind& k);
