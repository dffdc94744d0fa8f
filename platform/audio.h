// The sound output the music player needs: one 16-bit stereo PCM stream that
// plays a single buffer in an endless loop and counts the bytes it has played.
// Backends: platform/sdl (an SDL2 audio callback), platform/win32 (waveOut) and
// platform/headless (a virtual device whose play position a test or tool advances).
#pragma once

#include <cstdint>

// Opens the default output for 16-bit signed stereo frames (left first) at
// `rate` frames per second; false when no device can be opened.
bool platformAudioOpen(int32_t rate);
// Starts playing `bytes` bytes of `buffer` from its start, looping for ever.
// The buffer must stay valid until platformAudioReset or platformAudioClose.
void platformAudioPlayLooping(const int16_t* buffer, uint32_t bytes);
// Bytes played since playback started (wraps at 2^32); 0 when not playing.
uint32_t platformAudioBytesPlayed();
// Stops and discards playback; afterwards the buffer is no longer read.
void platformAudioReset();
// Resets and closes the output; nothing when none is open.
void platformAudioClose();
