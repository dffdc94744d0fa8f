/*
 * Translates a material's flags into OpenGL state for the next draw. Both outcomes of each choice
 * are set explicitly, so no setting made here carries over from the previous material.
 */
#include "textures/material.h"

#include <GL/gl.h>

void applyMaterial(const Material* material) {
    if (!material) return;
    const uint32_t flags = material->flags;
    glBindTexture(GL_TEXTURE_2D, material->texture);
    glDepthMask((flags & MAT_NO_DEPTH_WRITE) ? GL_FALSE : GL_TRUE);
    glDepthFunc((flags & MAT_DEPTH_ALWAYS) ? GL_ALWAYS : GL_LEQUAL);
    if (flags & MAT_SPHERE_MAP) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    // Only the blend factors are chosen here; blending itself is not enabled.
    if (flags & MAT_ADDITIVE)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else if (flags & MAT_DARKEN)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
