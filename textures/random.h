// The program's one pseudo-random generator. The texture build seeds it per
// channel; the sparks keep drawing from the state the build leaves behind. Its
// whole state is randomState (textures/state.h): seeding a sequence means storing
// the seed there.
#pragma once

#include <cstdint>

// Advances the state (state = 0x19F12345 - state * 0x668A8677, mod 2^32) and
// returns its top half read as signed: -32768..32767.
int32_t nextRandom();
// The generator's whole state, to put back later (a run that starts again draws the
// sparks' sequence from where the start-up left it).
uint32_t randomSequenceState();
void setRandomSequenceState(uint32_t state);
