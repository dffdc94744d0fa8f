/*
 * Computes greyscale texel patterns, using floating point only for the sine products and the cell
 * distances. A caller picks a pattern by its number in the function table. Multiply and remap read
 * finished channels through the source callback, while the others make their texels from the
 * parameters. Plasma and cells store their own seed in the shared randomState, so their output
 * does not depend on earlier draws, but they leave the generator changed.
 */
#include "textures/channel_operations.h"

#include "textures/random.h"
#include "textures/sine_table.h"
#include "textures/state.h"
#include "textures/tone_maps.h"

#include <cmath>

const ChannelOperation channelOperations[channelOperationCount] = {
    plasmaOperation, sineBumpOperation, multiplyOperation, remapOperation, cellsOperation, gridOperation, rampOperation,
};

int noiseBlend(int sum, int c) {
    const int average = sum >> 2;
    if (c >= 8) return average;
    const int noise = nextRandom() & 255;
    // The weights add up to 8, so for c from 0 to 7 the mix stays within a byte: c = 1, noise 200
    // and average 100 give (200 * 7 + 100) >> 3 = 187.
    return (noise * (8 - c) + average * c) >> 3;
}

void plasmaOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource) {
    const int wrap = edge - 1;  // edge is a power of two: AND wraps, negatives included
    auto at = [&](int y, int x) -> uint8_t& { return texels[(y & wrap) * edge + (x & wrap)]; };
    // In the first pass all four corners wrap to this one texel, so the first average is 128.
    at(0, 0) = 128;
    textureState.randomState = static_cast<uint32_t>(p1);
    int c = p2;
    int s = edge;
    do {
        const int h = s / 2;
        // Square step: the centre of every s-square from its four corners.
        for (int y = 0; y < edge; y += s)
            for (int x = 0; x < edge; x += s)
                at(y + h, x + h) =
                    static_cast<uint8_t>(noiseBlend(at(y, x) + at(y, x + s) + at(y + s, x) + at(y + s, x + s), c));
        // Diamond step: the top and left edge midpoints from the centres around them.
        for (int y = 0; y < edge; y += s)
            for (int x = 0; x < edge; x += s) {
                at(y, x + h) =
                    static_cast<uint8_t>(noiseBlend(at(y + h, x + h) + at(y, x) + at(y, x + s) + at(y - h, x + h), c));
                at(y + h, x) =
                    static_cast<uint8_t>(noiseBlend(at(y + h, x - h) + at(y + s, x) + at(y + h, x + h) + at(y, x), c));
            }
        // Finer squares get less noise. With p2 = 4 and edge 256, c reaches 8 at s = 16, and from
        // there on no random numbers are drawn.
        c = c + 1;
        s = h;
    } while (s > 1);
}

void sineBumpOperation(uint8_t* texels, int edge, int, int, ChannelSource) {
    // Half a turn across the channel: sin rises from 0 at the first texel to 1 mid-way.
    const int step = sineTableSize / (2 * edge);
    for (int y = 0; y < edge; y++) {
        // With edge 128 the step is 8: row 64 reads entry 512, a quarter turn, and the last row
        // entry 1016, still short of the half turn, so neither factor goes negative.
        const double sy = textureState.channelSineTable[(y * step) % sineTableSize];
        for (int x = 0; x < edge; x++) {
            const double sx = textureState.channelSineTable[(x * step) % sineTableSize];
            texels[y * edge + x] = static_cast<uint8_t>(static_cast<int>(255.0 * sx * sy));
        }
    }
}

void multiplyOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source) {
    const uint8_t* a = source(p1);
    const uint8_t* b = source(p2);
    for (int k = 0; k < edge * edge; k++) texels[k] = static_cast<uint8_t>((a[k] * b[k]) >> 8);
}

void remapOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource source) {
    const uint8_t* a = source(p1);
    for (int k = 0; k < edge * edge; k++) texels[k] = toneMap(p2, a[k]);
}

void cellsOperation(uint8_t* texels, int edge, int p1, int p2, ChannelSource) {
    const int cell = 1 << p2;
    const int m = cell - 1;
    // Bit 7 is kept out of the seed, so p1 = 17 and p1 = 145 place the same feature points and
    // differ only in shading.
    textureState.randomState = static_cast<uint32_t>(p1 & 127);
    nextRandom();
    const uint32_t hashKey = textureState.randomState;  // H: one generator step after the seed
    const bool flatShade = (p1 & 128) != 0;
    for (int y = 0; y < edge; y++)
        for (int x = 0; x < edge; x++) {
            int best = 255;
            int32_t bestHash = 0;
            for (int dy = -cell; dy <= cell; dy += cell)
                for (int dx = -cell; dx <= cell; dx += cell) {
                    const int oy = y - (y & m) + dy, ox = x - (x & m) + dx;  // neighbour cell origin
                    const uint32_t wy = static_cast<uint32_t>(oy & (edge - 1));
                    const uint32_t wx = static_cast<uint32_t>(ox & (edge - 1));
                    // The hashes depend on the wrapped origin only, so the pattern tiles.
                    const int32_t hx = static_cast<int32_t>(wx * hashKey + wy * 7935456u) >> 16;
                    const int32_t hy = static_cast<int32_t>(wx * hashKey + wy * 8946567u) >> 16;
                    // Hashing uses the wrapped origin but the distance does not: on edge 128,
                    // origin -16 hashes as 112 yet stays at -16 here, so a texel near the border
                    // measures to the near copy.
                    const int fx = ox + (hx & m), fy = oy + (hy & m);  // unwrapped feature point
                    const int d =
                        static_cast<int>(std::sqrt(static_cast<double>((x - fx) * (x - fx) + (y - fy) * (y - fy))));
                    if (d < best) {  // strict: the first of equal distances wins
                        best = d;
                        bestHash = hx;
                    }
                }
            // With 16-texel cells, distance 10 gives 160, and 16 or more saturates at 255.
            const int value = flatShade ? (bestHash & 255) : (best * cell < 255 ? best * cell : 255);
            texels[y * edge + x] = static_cast<uint8_t>(value);
        }
}

void gridOperation(uint8_t* texels, int edge, int p1, int, ChannelSource) {
    // Texels off the lines are not written and keep the zero the caller filled in.
    for (int y = 0; y < edge; y++)
        for (int x = 0; x < edge; x++)
            if (y % 16 == 0 || x % 16 == 0) texels[y * edge + x] = static_cast<uint8_t>(p1);
}

void rampOperation(uint8_t* texels, int edge, int p1, int, ChannelSource) {
    for (int y = 0; y < edge; y++) {
        // With p1 = 255 and edge 64, row 32 gives 8160 / 64 = 127 and the last row 251.
        const uint8_t value =
            static_cast<uint8_t>(static_cast<unsigned>(y) * static_cast<unsigned>(p1) / static_cast<unsigned>(edge));
        for (int x = 0; x < edge; x++) texels[y * edge + x] = value;
    }
}
