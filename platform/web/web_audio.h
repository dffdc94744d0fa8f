// The browser's side of the sound output (platform/audio.h): the page's audio
// worklet is the device. It takes the looping buffer's frames at its own play
// cursor, one render quantum at a time, and the count of bytes played is the
// frames it has taken. The browser's audio rendering thread runs the worklet, so it
// is also the player's audio thread: no thread is started (platformStartThread
// returns none) and the worklet itself polls the player after each quantum.
#pragma once

#include <cstdint>

// Writes the next `frames` frames of the looping buffer to `left` and `right` as
// floats (value / 32768, exact) and moves the play cursor on by them; silence
// when nothing plays. Call only from the thread that owns the player.
void webAudioRender(float* left, float* right, int32_t frames);
