// The music player's two entry points for the shell.
#pragma once

// Opens the sound output, loads the embedded module and starts playing it.
void startMusic();
// Stops the player and closes the output; harmless when nothing was started.
void stopMusic();
