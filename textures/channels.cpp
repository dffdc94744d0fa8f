/*
 * Runs a table of numbered steps that turns seeds and earlier results into the greyscale channels
 * held in textureState. Remap and multiply rows name their inputs by row number, and those inputs
 * must come earlier in the table, so moving a row means renumbering its readers. buildChannels has
 * to run before the bytes behind channelTexels mean anything, whereas channelEdge depends on the
 * constant table alone.
 */
#include "textures/channels.h"

#include "textures/channel_operations.h"
#include "textures/sine_table.h"
#include "textures/state.h"
#include "textures/tone_maps.h"

#include <cstring>

// clang-format off
const ChannelSpec channelProgram[channelCount] = {
    // log2  operation      p1   p2       channel
    {7, OP_PLASMA,     16,   1},  //  0
    {7, OP_PLASMA,      8,   1},  //  1
    {7, OP_PLASMA,      5,   1},  //  2
    {7, OP_PLASMA,      6,   1},  //  3
    {7, OP_PLASMA,      8,   1},  //  4
    {7, OP_PLASMA,      9,   1},  //  5
    {7, OP_SINE_BUMP,   0,   0},  //  6
    {7, OP_REMAP,       6,  12},  //  7
    {7, OP_REMAP,       0,   6},  //  8
    {7, OP_REMAP,       1,   6},  //  9
    {7, OP_REMAP,       8,  11},  // 10
    {7, OP_REMAP,       9,  11},  // 11
    {7, OP_MULTIPLY,    8,   9},  // 12
    {7, OP_MULTIPLY,    8,  11},  // 13
    {7, OP_MULTIPLY,   10,   9},  // 14
    {7, OP_MULTIPLY,   10,  11},  // 15
    {7, OP_MULTIPLY,   12,   7},  // 16
    {7, OP_MULTIPLY,   13,   7},  // 17
    {7, OP_MULTIPLY,   14,   7},  // 18
    {7, OP_MULTIPLY,   15,   7},  // 19
    {7, OP_PLASMA,      6,   2},  // 20
    {7, OP_MULTIPLY,    7,   1},  // 21
    {7, OP_MULTIPLY,   21,  20},  // 22
    {7, OP_CELLS,     145,   4},  // 23
    {7, OP_PLASMA,     87,   4},  // 24
    {7, OP_CELLS,      17,   4},  // 25
    {8, OP_PLASMA,     87,   4},  // 26
    {7, OP_MULTIPLY,   25,  21},  // 27
    {7, OP_CELLS,     167,   4},  // 28
    {8, OP_GRID,      255, 255},  // 29
    {6, OP_RAMP,      255, 255},  // 30
};
// clang-format on

const uint8_t* channelTexels(int channel) { return textureState.channelStore[channel]; }

int channelEdge(int channel) { return 1 << channelProgram[channel].log2Size; }

void buildChannels() {
    // Remap rows look their bytes up in the tone maps and channel 6 reads the sine table, so both
    // must be filled before the loop.
    buildToneMaps();
    buildSineTable();
    for (int n = 0; n < channelCount; n++) {
        const ChannelSpec& spec = channelProgram[n];
        const int edge = channelEdge(n);
        // The grid operation writes only its lines and relies on this for the texels between them.
        std::memset(textureState.channelStore[n], 0, sizeof textureState.channelStore[n]);
        channelOperations[spec.operation](textureState.channelStore[n], edge, spec.parameter1, spec.parameter2,
                                          channelTexels);
    }
}
