// The drawn frame read back through two pixel buffer objects in turn: frame n is
// copied into one while frame n - 1, whose copy is done by then, is taken from
// the other, so the read-back does not wait for the drawing it follows.
#pragma once

#include <cstdint>

struct PixelReadback {
    unsigned buffers[2] = {0, 0};
    int width = 0, height = 0;
};

// Two buffers of width x height RGBA pixels; false when the GL has none.
bool readbackOpen(PixelReadback* readback, int width, int height);
// Starts copying the frame just drawn into buffer n % 2.
void readbackStart(PixelReadback* readback, int64_t n);
// Copies frame n (started before) into to (width x height x 4 bytes, rows from
// the bottom), waiting for it if need be; false when the buffer cannot be mapped.
bool readbackTake(PixelReadback* readback, int64_t n, uint8_t* to);
void readbackClose(PixelReadback* readback);
