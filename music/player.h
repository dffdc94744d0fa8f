// The player's outer shell: the output ring that loops on the sound device, the
// block filler that interleaves the song's ticks with the mixer, and the audio
// thread that refills every block that has finished playing.
#pragma once

// The ring, its sizes and the flags the two threads share are in music/state.h.
#include "music/song.h"
#include "music/state.h"

#include <cstdint>

// Sets mixRate and the sizes derived from it, and zeroes all 256 voices (voice k
// has index k and moves forward). openOutput does this; tools without a device call it.
void setOutputRate(int32_t rate);
// Fails when the file routines are not registered or no device opens.
bool openOutput(int32_t rate);
// Resets and closes the device; nothing when none is open.
void closeOutput();

// playSong's steps 2 to 5: the song's replay state from its defaults, channels
// zeroed and pointed at voices 0..channelCount - 1, currentSong := song.
void startSongState(Song* song);
// Allocates the ring (zeroed) and the aligned mix buffer for the current sizes.
bool allocateBuffers();
// Stops, resets the song, premixes the whole ring, queues it on the device and
// starts the audio thread. False when given no song.
bool playSong(Song* song);
// Ends the audio thread (waiting for a block in progress), releases the buffers
// and takes the ring off the device. Harmless twice. False when given no song.
bool stopSong(Song* song);
// Mixes block nextRingBlock: song ticks at exact frame boundaries, then PCM.
void fillBlock();
// One poll of the audio thread: refills every block up to the one being heard.
void refillBlocks();
// The audio thread: polls every 5 ms until stop is requested; returns 0.
int audioThread(void* unused);
// Spins while the audio thread is inside a block fill.
void waitWhileFilling();
