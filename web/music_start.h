// Starting the embedded module inside the page's audio worklet.
#pragma once

#include "music/sound_rate.h"

#include <cstdint>

// Opens the worklet's output, loads the embedded module and starts it from output
// frame `frame` at soundRate, the whole ring premixed; false when it does not play.
// Once per worklet.
bool startWorkletMusic(int64_t frame);
