/*
 * Reads frames back through two OpenGL pixel pack buffers that take turns. A take must use the
 * same n as its start, and must come before the start of n + 2, which overwrites that buffer. The
 * pack binding returns to 0 after each use, so that other glReadPixels calls still write to client
 * memory.
 */
#include "tools/capture/pixel_readback.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

bool readbackOpen(PixelReadback* readback, int width, int height) {
    readback->width = width;
    readback->height = height;
    glGenBuffers(2, readback->buffers);
    // The cast comes first so that the product is not computed in int.
    const GLsizeiptr size = static_cast<GLsizeiptr>(width) * height * 4;
    for (const GLuint buffer : readback->buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void readbackStart(PixelReadback* readback, int64_t n) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readback->buffers[n % 2]);
    // With a pack buffer bound, the null pointer means offset 0 into that buffer.
    glReadPixels(0, 0, readback->width, readback->height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glFlush();  // the rasteriser's threads start on the queued frame while the caller goes on
}

bool readbackTake(PixelReadback* readback, int64_t n, uint8_t* to) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readback->buffers[n % 2]);
    const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (pixels) std::memcpy(to, pixels, static_cast<size_t>(readback->width) * readback->height * 4);
    // GL_FALSE means the contents were lost while mapped, so the copied bytes cannot be used.
    const bool unmapped = glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return pixels && unmapped;
}

void readbackClose(PixelReadback* readback) {
    if (readback->buffers[0]) glDeleteBuffers(2, readback->buffers);
    // Zeroed names make a second close do nothing.
    readback->buffers[0] = readback->buffers[1] = 0;
}
