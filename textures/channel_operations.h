// The seven operations of the channel program. Each fills one square greyscale
// channel of edge N (a power of two; texel (row y, column x) at y * N + x) that
// arrives zero-filled. The arithmetic is fixed to the bit: wrapping 32-bit
// products, arithmetic shifts, truncating division, and the random generator
// called in exactly the order written, since every texel depends on it.
#pragma once

#include <cstdint>

enum : uint8_t {
    OP_PLASMA = 0,     // p1 seed, p2 first noise weight: diamond-square fractal, wrapping
    OP_SINE_BUMP = 1,  // one smooth hump peaking mid-channel; p1, p2 unused
    OP_MULTIPLY = 2,   // channel p1 times channel p2, / 256
    OP_REMAP = 3,      // channel p1 through tone map p2
    OP_CELLS = 4,      // p1 seed (bit 7: flat shade per cell), p2 log2 of the cell size
    OP_GRID = 5,       // lines of value p1 on every 16th row and column; p2 unused
    OP_RAMP = 6,       // row y is y * p1 / N; p2 unused
};
constexpr int channelOperationCount = 7;

// What an operation may read: the channels built before it (by number).
using ChannelSource = const uint8_t* (*)(int channel);

using ChannelOperation = void (*)(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
extern const ChannelOperation channelOperations[channelOperationCount];  // indexed by OP_*

// Mixes the average of a four-byte sum with random noise: c >= 8 gives the plain
// average without touching the generator; below that the noise weighs (8 - c) / 8.
int noiseBlend(int sum, int c);

void plasmaOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void sineBumpOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void multiplyOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void remapOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void cellsOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void gridOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
void rampOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source);
