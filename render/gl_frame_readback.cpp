// Pixel buffer objects (GL 2.1): the capture tools' frame read-back.
#include "render/frame_readback.h"

#if !defined(_WIN32)
#include "platform/check.h"
#include "render/backend.h"
#include "render/readback_buffers.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

bool renderReadbackOpen(RenderReadback* readback, int width, int height) {
    ISOLINE_ASSERT(width > 0 && height > 0, "a read-back has pixels");
    readback->width = width;
    readback->height = height;
    // The size is stored before this branch because the GL ES 3 call is handed only the readback
    // and takes the size from it.
    RENDER_ON_GLES3(renderReadbackOpen(readback));
    glGenBuffers(2, readback->buffers);
    const auto size = static_cast<GLsizeiptr>(readbackFrameBytes(*readback));
    for (const GLuint buffer : readback->buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
    }
    // With a pack buffer left bound, a later glReadPixels into client memory would take its
    // pointer as an offset into that buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // glBufferData reports a failed allocation only through glGetError.
    return glGetError() == GL_NO_ERROR;
}

void renderReadbackStart(RenderReadback* readback, int64_t n) {
    RENDER_ON_GLES3(renderReadbackStart(readback, n));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readbackBufferOf(*readback, n));
    // The null pointer means offset 0 in the bound buffer, so the call need not wait for the
    // pixels.
    glReadPixels(0, 0, readback->width, readback->height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glFlush();  // the rasteriser's threads start on the queued frame while the caller goes on
}

bool renderReadbackTake(RenderReadback* readback, int64_t n, uint8_t* to) {
    RENDER_ON_GLES3(renderReadbackTake(readback, n, to));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, readbackBufferOf(*readback, n));
    // Mapping waits until the pixels queued by renderReadbackStart for this n have been written.
    const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (pixels) std::memcpy(to, pixels, readbackFrameBytes(*readback));
    // GL_FALSE means the contents were lost while mapped, so the bytes already copied are
    // undefined and the take fails.
    const bool unmapped = glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return pixels && unmapped;
}

void renderReadbackClose(RenderReadback* readback) {
    RENDER_ON_GLES3(renderReadbackClose(readback));
    if (readback->buffers[0]) glDeleteBuffers(2, readback->buffers);
    // Zeroed names make a second close do nothing.
    readback->buffers[0] = readback->buffers[1] = 0;
}
#endif
