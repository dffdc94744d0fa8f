// The player's outer shell: the output ring that loops on the sound device, the
// block filler that interleaves the song's ticks with the mixer, and the audio
// thread that refills every block that has finished playing.
#pragma once

// The ring, its sizes and the flags the two threads share are the player's own
// (music/state.h); other folders read them through the calls below.
#include "music/song.h"
#include "music/sound_rate.h"

#include <cstdint>

// The calls that change the set-up (setOutputRate, useFixedBlocks, startSongState,
// allocateBuffers, mixAhead) change what the block filler reads: main thread only,
// never while the audio thread runs (asserted in the checked builds). startPlayer
// (player_start.h) makes them in their order.

// Sets mixRate (> 0) and the sizes derived from it, and zeroes all 256 voices (voice
// k has index k and moves forward). openOutput and startPlayer do this; called again
// before startSongState it rewinds the voices with the song.
void setOutputRate(int32_t rate);
// Tools that render at a block size of their own: `frames` per block, `blocks` in
// the ring (the ring is frames x blocks). Call after setOutputRate and before
// allocateBuffers; never while the audio thread runs.
void useFixedBlocks(int32_t frames, int32_t blocks);
// The output rate in frames per second (soundRate until setOutputRate).
int32_t outputRate();
// Frames per ring block; 0 before setOutputRate.
int32_t blockFrameCount();
// The first of the blockFrameCount() x 2 values (left, right) of ring block
// `block` (0..blocks - 1); valid from allocateBuffers to stopSong.
const int16_t* ringBlock(int32_t block);
// The block fillBlock fills next, 0..blocks - 1. A block the block filler has
// moved past is complete for the reader of this value.
int32_t nextBlockToFill();
// Fails when the file routines are not registered or no device opens.
bool openOutput(int32_t rate);
// Resets and closes the device; nothing when none is open. Never while the audio
// thread runs (stopSong first).
void closeOutput();

// The part of playSongFrom that starts a song: its replay state from its defaults, channels
// zeroed and pointed at voices 0..channelCount - 1, currentSong := song.
void startSongState(Song* song);
// Allocates the ring (zeroed) and the aligned mix buffer for the current sizes;
// filling starts again at block 0. Never while the audio thread runs.
bool allocateBuffers();
// Stops, resets the song, moves it on to output frame `frame` (the frames before it
// are mixed and dropped, so the ring starts where a play from 0 would be then),
// premixes the whole ring, queues it on the device and starts the audio thread.
// False when given no song or no buffers. Main thread only.
bool playSongFrom(Song* song, int64_t frame);
// Ends the audio thread (waiting for a block in progress), releases the buffers
// and takes the ring off the device. Harmless twice. False when given no song.
// Main thread only (on the audio thread it would wait for itself).
bool stopSong(Song* song);
// Mixes block nextRingBlock: song ticks at exact frame boundaries, then PCM. On the
// audio thread while it runs; on the main thread only while none runs. Needs the
// buffers (allocateBuffers).
void fillBlock();
// Mixes and drops `frames` frames of the current song (ticks and voices move on as
// if they were heard), in the mix buffer's block 0. Never while the audio thread runs.
void mixAhead(int64_t frames);
// One poll of the audio thread: refills every block up to the one being heard.
void refillBlocks();
// The audio thread: polls every 5 ms until stop is requested; returns 0.
int audioThread(void* unused);
// Spins while the audio thread is inside a block fill.
void waitWhileFilling();
