// Starting the embedded module inside the page's audio worklet.
#pragma once

#include <cstdint>

// Output frames per second: the page runs its audio context at this rate, so that
// the worklet's frames are the player's frames, unresampled.
constexpr int32_t musicRate = 44100;

// Opens the worklet's output, loads the embedded module (once) and starts it from
// output frame `frame`, the whole ring premixed; false when the module does not load.
bool startWorkletMusic(int64_t frame);
