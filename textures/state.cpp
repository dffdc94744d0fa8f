// The texture subsystem's mutable state, defined in one place; textures/state.h
// says what each item is and when it changes. Every initial value is a constant, so
// nothing here depends on the order in which the program's files are initialised.
#include "textures/state.h"

// Filled once at start-up.
uint8_t toneMaps[toneMapCount][256];
float channelSineTable[sineTableSize];
uint8_t channelStore[channelCount][largestChannelEdge * largestChannelEdge];

// Changes while frames are drawn.
Material textureTable[textureSlotCount];
uint32_t randomState = 0;
