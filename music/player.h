// The player's outer shell: the output ring that loops on the sound device, the
// block filler that interleaves the song's ticks with the mixer, and the audio
// thread that refills every block that has finished playing.
#pragma once

#include "music/song.h"

#include <atomic>
#include <cstdint>

struct PlatformThread;

extern int32_t blockFrames;  // frames per block: (mixRate * 20 / 1000 + 3) rounded down to a multiple of 4
extern int32_t ringFrames;   // (1000 / 20) * blockFrames * 2: 100 blocks, about 2 s
extern int32_t blockCount;   // ringFrames / blockFrames
extern int16_t* ring;        // ringFrames x 2 values (left, right): what the device plays
extern float* mixBuffer;     // ringFrames x 2 floats, 16-byte aligned; block k at frame k * blockFrames
// The next block to fill, 0..blockCount - 1. Only the thread running the block
// filler writes it; atomic so that another thread (a test watching the audio
// thread catch up) may read it without a data race.
extern std::atomic<int32_t> nextBlock;
extern Song* currentSong;
extern Song* songHandle;  // the song startMusic loaded

// Shared between the main thread and the audio thread; nothing else is shared.
extern std::atomic<bool> stopRequested;  // written by the main thread
extern std::atomic<bool> filling;        // written by the audio thread around each fillBlock
extern std::atomic<bool> threadDone;     // written by the audio thread; initially set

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
// Mixes block nextBlock: song ticks at exact frame boundaries, then PCM.
void fillBlock();
// One poll of the audio thread: refills every block up to the one being heard.
void refillBlocks();
// The audio thread: polls every 5 ms until stop is requested; returns 0.
int audioThread(void* unused);
// Spins while the audio thread is inside a block fill.
void waitWhileFilling();
