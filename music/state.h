// Every piece of the music player's mutable state, one record per owner: private
// to music/ (other folders use the functions of the public headers). Two threads
// meet here: the main thread (start, load, stop) and the audio thread (the block
// filler, from playSongFrom until stopSong has ended it). While the audio thread runs,
// the threads share only the four atomics and the read-only set-up; the device
// reads the ring on a thread of its own (platform/audio.h).
#pragma once

#include "music/file_records.h"
#include "music/song.h"
#include "music/sound_rate.h"
#include "music/voice.h"

#include <atomic>
#include <cstdint>

struct PlatformThread;

// Set up on the main thread before the audio thread starts; read-only while it runs.
// setOutputRate sets the rate and the sizes, allocateBuffers the two buffers,
// startSongState the song; the buffers' contents belong to the block filler (below).
struct MusicSetup {
    int32_t mixRate = soundRate;           // output frames per second
    int32_t rampFrames = 128;              // mixRate * 128 / soundRate: frames of one volume ramp
    float inverseRampFrames = 1.0f / 128;  // 1 / rampFrames
    int32_t blockFrames = 0;          // frames per block: (mixRate * 20 / 1000 + 3) rounded down to a multiple of 4
    int32_t ringFrames = 0;           // (1000 / 20) * blockFrames * 2: 100 blocks, about 2 s
    int32_t ringBlockCount = 0;       // ringFrames / blockFrames
    int16_t* outputRing = nullptr;    // ringFrames x 2 values (left, right): what the device plays, looping
    float* mixBuffer = nullptr;       // ringFrames x 2 floats, 16-byte aligned; block k at frame k * blockFrames
    Song* currentSong = nullptr;      // the song the block filler plays; none when stopped
    Sample emptySample = {};          // all zero (no data, length 0): stands in for a missing sample; never written
    Instrument emptyInstrument = {};  // all zero: stands in for a missing instrument; never written
};

// Written by the block filler: the main thread sets it up (setOutputRate,
// startSongState) and premixes the whole ring with it in playSongFrom; from the audio
// thread's start until stopSong has ended it, only the audio thread touches it.
// The same goes for the song's replay fields and the contents of the two buffers.
struct BlockFillerState {
    Channel channels[maxChannels];  // replay state of module channel n; drives voice n or n + 32
    Voice voices[voiceTableSize];   // voices 0..63 are mixed; channel n uses n and n + 32
};

// Shared between the threads while the audio thread runs; each has one writer then.
// Loads and stores are sequentially consistent, except the block filler's own use
// of nextRingBlock: it reads it relaxed (it is the only writer) and publishes the
// next value with a release store, so whoever reads that value sees the block filled.
struct SharedPlayerState {
    std::atomic<int32_t> nextRingBlock{0};  // next block to fill, 0..ringBlockCount - 1; written by the block filler
    std::atomic<bool> audioThreadStopRequested{
        false};  // main thread: set by stopSong, cleared by playSongFrom before the start
    std::atomic<bool> audioThreadFilling{
        false};  // audio thread: set around each fillBlock; waitWhileFilling spins on it
    // Audio thread: cleared as it starts, set as its last act (after its last touch of
    // the state above), so the main thread may free the buffers once it reads it set.
    // Initially set; playSongFrom clears it before the start and sets it again when the
    // thread cannot start.
    std::atomic<bool> audioThreadDone{true};
};

// Main thread only.
struct MainThreadMusicState {
    Song* songHandle = nullptr;                 // the song startMusic loaded, for stopMusic to free
    const char* songLoadError = nullptr;        // why the last loadSong or parseModule failed, in a few words
    FileCallbacks fileCallbacks = {};           // the five registered file routines; all none until registered
    MemoryFile memoryModuleFile = {};           // the one file memOpen hands out
    const uint8_t* memoryModuleData = nullptr;  // the bytes memOpen serves (setMemoryModule)
    int32_t memoryModuleSize = 0;               // their count; 0 with none
    bool outputDeviceOpen = false;              // openOutput opened the device and closeOutput has not closed it
    bool outputRingQueued = false;              // the device loops over outputRing (playSongFrom to stopSong)
    void* mixBufferAllocation = nullptr;  // the allocation mixBuffer lies in; freed only while no audio thread runs
    PlatformThread* audioThreadHandle = nullptr;  // the running audio thread; none outside playSongFrom..stopSong
};

// True on the audio thread (set as it starts), false on every other thread.
extern thread_local bool runningOnAudioThread;
extern MusicSetup musicSetup;
extern BlockFillerState blockFillerState;
extern SharedPlayerState sharedPlayerState;
extern MainThreadMusicState mainThreadMusicState;

// The main thread's view: an audio thread was started by playSongFrom and stopSong
// has not yet ended it. Main thread only (the record it reads is the main thread's).
inline bool audioThreadRunning() { return mainThreadMusicState.audioThreadHandle != nullptr; }
