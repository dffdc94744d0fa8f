// Every piece of the music player's mutable state, grouped by the thread that
// owns it. Two threads meet here: the main thread (start, load, stop) and the
// audio thread (the block filler, from playSong until stopSong has ended it).
// While the audio thread runs, the threads share only the four atomics and the
// read-only set-up; the device reads the ring on a thread of its own (platform/audio.h).
#pragma once

#include "music/file_callbacks.h"
#include "music/mixer.h"
#include "music/song.h"

#include <atomic>
#include <cstdint>

struct PlatformThread;

// --- Set up on the main thread before the audio thread starts; read-only while it runs.
// setOutputRate sets the rate and the sizes, allocateBuffers the two buffers,
// startSongState the song; the buffers' contents belong to the block filler (below).
extern int32_t mixRate;            // output frames per second
extern float inverseMixRate;       // 1 / mixRate
extern int32_t rampFrames;         // mixRate * 128 / 44100: frames of one volume ramp
extern float inverseRampFrames;    // 1 / rampFrames
extern int32_t blockFrames;        // frames per block: (mixRate * 20 / 1000 + 3) rounded down to a multiple of 4
extern int32_t ringFrames;         // (1000 / 20) * blockFrames * 2: 100 blocks, about 2 s
extern int32_t ringBlockCount;     // ringFrames / blockFrames
extern int16_t* outputRing;        // ringFrames x 2 values (left, right): what the device plays, looping
extern float* mixBuffer;           // ringFrames x 2 floats, 16-byte aligned; block k at frame k * blockFrames
extern Song* currentSong;          // the song the block filler plays; none when stopped
extern Sample emptySample;         // all zero (no data, length 0): stands in for a missing sample; never written
extern Instrument emptyInstrument; // all zero: stands in for a missing instrument; never written

// --- Written by the block filler: the main thread sets it up (setOutputRate,
// startSongState) and premixes the whole ring with it in playSong; from the audio
// thread's start until stopSong has ended it, only the audio thread touches it.
// The same goes for the song's replay fields and the contents of the two buffers.
extern Channel musicChannels[maxChannels];  // replay state of module channel n; drives voice n or n + 32
extern Voice musicVoices[voiceTableSize];   // voices 0..63 are mixed; channel n uses n and n + 32

// --- Shared between the threads while the audio thread runs; each has one writer then.
// Loads and stores are sequentially consistent, except the block filler's own use
// of nextRingBlock: it reads it relaxed (it is the only writer) and publishes the
// next value with a release store, so whoever reads that value sees the block filled.
extern std::atomic<int32_t> nextRingBlock;          // next block to fill, 0..ringBlockCount - 1; written by the block filler
extern std::atomic<bool> audioThreadStopRequested;  // main thread: set by stopSong, cleared by playSong before the start
extern std::atomic<bool> audioThreadFilling;        // audio thread: set around each fillBlock; waitWhileFilling spins on it
// Audio thread: cleared as it starts, set as its last act (after its last touch of
// the state above), so the main thread may free the buffers once it reads it set.
// Initially set; playSong clears it before the start and sets it again when the
// thread cannot start.
extern std::atomic<bool> audioThreadDone;

// --- Main thread only.
extern Song* songHandle;                   // the song startMusic loaded, for stopMusic to free
extern const char* songLoadError;          // why the last loadSong or parseModule failed, in a few words
extern FileCallbacks fileCallbacks;        // the five registered file routines; all none until registered
extern MemoryFile memoryModuleFile;        // the one file memOpen hands out
extern const uint8_t* memoryModuleData;    // the bytes memOpen serves (setMemoryModule)
extern int32_t memoryModuleSize;           // their count; 0 with none
extern bool outputDeviceOpen;              // openOutput opened the device and closeOutput has not closed it
extern bool outputRingQueued;              // the device loops over outputRing (playSong to stopSong)
extern void* mixBufferAllocation;          // the allocation mixBuffer lies in; freed only while no audio thread runs
extern PlatformThread* audioThreadHandle;  // the running audio thread; none before playSong and after stopSong
