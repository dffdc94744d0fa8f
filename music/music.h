// The music player's two entry points for the shell.
#pragma once

#include <cstdint>

// Opens the sound output, loads the embedded module and starts playing it from
// output frame `frame` (44,100 a second; the frames before it are mixed and dropped).
void startMusic(int64_t frame = 0);
// Plays the started module again from output frame `frame`; nothing when none loaded.
void restartMusic(int64_t frame);
// Stops the player and closes the output; harmless when nothing was started.
void stopMusic();
