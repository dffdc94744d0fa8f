// The capture tools' frame read-back on GL ES 3: the same two pixel-pack buffers,
// mapped by range (GL ES has no whole-buffer map). WebGL 2 maps no buffer for
// reading: there a buffer's bytes are copied out with getBufferSubData instead.
#include "platform/check.h"
#include "render/gles3.h"
#include "render/gles3_context.h"

#if defined(__EMSCRIPTEN__)
#include <webgl/webgl2.h>
#endif

#include <cstring>

namespace gles3 {

bool renderReadbackOpen(RenderReadback* readback, int width, int height) {
    ISOLINE_ASSERT(width > 0 && height > 0, "a read-back has pixels");
    readback->width = width;
    readback->height = height;
    glGenBuffers(2, readback->buffers);
    const GLsizeiptr size = static_cast<GLsizeiptr>(width) * height * 4;
    for (const GLuint buffer : readback->buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void renderReadbackStart(RenderReadback* readback, int64_t n) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readback->buffers[n % 2]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, readback->width, readback->height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glFlush();  // the rasteriser's threads start on the queued frame while the caller goes on
}

bool renderReadbackTake(RenderReadback* readback, int64_t n, uint8_t* to) {
    const GLsizeiptr size = static_cast<GLsizeiptr>(readback->width) * readback->height * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readback->buffers[n % 2]);
#if defined(__EMSCRIPTEN__)
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, size, to);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
#else
    const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, size, GL_MAP_READ_BIT);
    if (pixels) std::memcpy(to, pixels, static_cast<size_t>(size));
    const bool unmapped = pixels && glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return pixels && unmapped;
#endif
}

void renderReadbackClose(RenderReadback* readback) {
    if (readback->buffers[0]) glDeleteBuffers(2, readback->buffers);
    readback->buffers[0] = readback->buffers[1] = 0;
}

}  // namespace gles3
