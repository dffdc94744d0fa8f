// What the context can draw: the GL 1.1 backend asks GL its limits.
#include "render/backend.h"
#include "render/draw_limits.h"
#include "render/render.h"

#include <GL/gl.h>

#ifndef GL_MAX_RENDERBUFFER_SIZE
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8  // GL 3.0; a 1.1 header does not name it
#endif

RenderLimits renderDrawLimits() {
    RENDER_ON_GLES3(renderDrawLimits());
    GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // A context without framebuffer objects reports an error and leaves 0: no limit of that kind.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; i++) {}
    return smallestDrawLimits(viewport[0], viewport[1], texture, renderbuffer);
}
