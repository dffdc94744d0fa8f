// What both backends' frame read-backs (gl_frame_readback.cpp, gles3_readback.cpp)
// reckon alike, GL aside: the bytes of a frame and the buffer each frame goes through.
#pragma once

#include "render/frame_readback.h"

#include <cstddef>
#include <cstdint>

// One frame: width x height RGBA pixels.
inline size_t readbackFrameBytes(const RenderReadback& readback) {
    return static_cast<size_t>(readback.width) * readback.height * 4;
}
// Frame n goes through buffer n % 2, so frame n - 1 is in the other one (n >= 0).
inline unsigned readbackBufferOf(const RenderReadback& readback, int64_t n) { return readback.buffers[n % 2]; }
