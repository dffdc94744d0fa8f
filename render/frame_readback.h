// The drawn frame read back through two buffers in turn: frame n is copied into one
// while frame n - 1, whose copy is done by then, is taken from the other, so the
// read-back does not wait for the drawing it follows. (Not on Windows: the tools
// that capture run on Linux only.)
#pragma once

#include <cstdint>

struct RenderReadback {
    unsigned buffers[2] = {0, 0};
    int width = 0, height = 0;
};

// Two buffers of width x height RGBA pixels (both > 0); false when there are none.
bool renderReadbackOpen(RenderReadback* readback, int width, int height);
// Starts copying the whole frame just drawn (from pixel 0, 0) into buffer n % 2 and
// starts the queued drawing, without waiting for either.
void renderReadbackStart(RenderReadback* readback, int64_t n);
// Copies frame n (started before) into to (width x height x 4 bytes, rows from the
// bottom), waiting for it if need be; false when the buffer cannot be read.
bool renderReadbackTake(RenderReadback* readback, int64_t n, uint8_t* to);
// Frees the buffers (nothing when none were made).
void renderReadbackClose(RenderReadback* readback);
