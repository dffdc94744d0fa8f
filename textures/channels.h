// The channel program: 31 greyscale channels built in order at start, from which
// the texture table assembles its procedural slots.
#pragma once

#include <cstdint>

struct ChannelSpec {
    uint8_t log2Size;   // edge = 1 << log2Size
    uint8_t operation;  // OP_* of channel_operations.h
    uint8_t parameter1;
    uint8_t parameter2;
};

constexpr int channelCount = 31;
extern const ChannelSpec channelProgram[channelCount];

// Every channel of the program fits its own 256 x 256 area of channelStore
// (textures/state.h), so the channels' storage is fixed and cannot fail to be obtained.
constexpr int largestChannelEdge = 256;

// Builds the tone maps, then the sine table, then channels 0..30 in order, each
// zero-filled before its operation runs. Leaves the random generator where the
// last seeded operation (channel 28's cells) left it. May be called again; it
// rebuilds the same bytes.
void buildChannels();

// A built channel's bytes, edge * edge in storage order (row after row).
const uint8_t* channelTexels(int channel);
int channelEdge(int channel);  // 1 << log2Size
