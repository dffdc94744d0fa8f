// The music player's three entry points for the shell: the embedded module
// started, started again, and stopped. What the viewer is told is the shell's.
#pragma once

#include "music/player_start.h"

#include <cstdint>

// Opens the sound device, loads the embedded module and starts playing it from
// output frame `frame` (soundRate a second; the frames before it are mixed and
// dropped). NoDevice: nothing plays and nothing is left open. Any other failure
// (the module does not load, no memory) leaves the device open and the production
// silent. Once only, or again after stopMusic.
PlayerStatus startMusic(int64_t frame = 0);
// Plays the started module again from output frame `frame`; nothing when none loaded.
void restartMusic(int64_t frame);
// Stops the player and closes the output; harmless when nothing was started.
void stopMusic();
