// The music player's mutable state, defined in one place; music/state.h says who
// owns each item and what it is. Every initial value is a constant, so nothing
// here depends on the order in which the program's files are initialised.
#include "music/state.h"

// Set up on the main thread before the audio thread starts.
int32_t mixRate = 44100;
float inverseMixRate = 1.0f / 44100;
int32_t rampFrames = 128;
float inverseRampFrames = 1.0f / 128;
int32_t blockFrames = 0;
int32_t ringFrames = 0;
int32_t ringBlockCount = 0;
int16_t* outputRing = nullptr;
float* mixBuffer = nullptr;
Song* currentSong = nullptr;
Sample emptySample = {};
Instrument emptyInstrument = {};

// Written by the block filler.
Channel musicChannels[maxChannels];
Voice musicVoices[voiceTableSize];

// Shared between the threads.
std::atomic<int32_t> nextRingBlock{0};
std::atomic<bool> audioThreadStopRequested{false};
std::atomic<bool> audioThreadFilling{false};
std::atomic<bool> audioThreadDone{true};

// Main thread only.
Song* songHandle = nullptr;
const char* songLoadError = nullptr;
FileCallbacks fileCallbacks = {};
MemoryFile memoryModuleFile = {};
const uint8_t* memoryModuleData = nullptr;
int32_t memoryModuleSize = 0;
bool outputDeviceOpen = false;
bool outputRingQueued = false;
void* mixBufferAllocation = nullptr;
PlatformThread* audioThreadHandle = nullptr;
