// The output ring, the block filler, the song's start and stop, and the audio thread.
#include "music/player.h"

#include "music/file_callbacks.h"
#include "music/mixer.h"
#include "music/rows.h"
#include "platform/audio.h"
#include "platform/thread.h"

#include <cstdlib>
#include <cstring>
#include <thread>

int32_t blockFrames = 0;
int32_t ringFrames = 0;
int32_t blockCount = 0;
int16_t* ring = nullptr;
float* mixBuffer = nullptr;
std::atomic<int32_t> nextBlock{0};
Song* currentSong = nullptr;
Song* songHandle = nullptr;
std::atomic<bool> stopRequested{false};
std::atomic<bool> filling{false};
std::atomic<bool> threadDone{true};

namespace {
constexpr int32_t bufferMilliseconds = 1000;
bool deviceOpen = false;
bool ringQueued = false;
void* mixAllocation = nullptr;  // mixBuffer lies 16-byte aligned inside it
PlatformThread* audioThreadHandle = nullptr;
}  // namespace

void setOutputRate(int32_t rate) {
    mixRate = rate;
    inverseMixRate = 1.0f / rate;
    blockFrames = (rate * 20 / 1000 + 3) & ~3;
    ringFrames = (bufferMilliseconds / 20) * blockFrames * 2;
    blockCount = ringFrames / blockFrames;
    rampFrames = rate * 128 / 44100;
    inverseRampFrames = 1.0f / rampFrames;
    std::memset(voices, 0, sizeof voices);
    for (int i = 0; i < voiceTableSize; ++i) {
        voices[i].index = i;
        voices[i].direction = DIRECTION_FORWARD;
    }
}

bool openOutput(int32_t rate) {
    if (!fileCallbacksRegistered()) return false;
    closeOutput();
    if (!platformAudioOpen(rate)) return false;
    deviceOpen = true;
    setOutputRate(rate);
    return true;
}

void closeOutput() {
    if (!deviceOpen) return;
    platformAudioReset();
    platformAudioClose();
    deviceOpen = false;
}

void startSongState(Song* song) {
    song->globalVolume = song->defaultGlobalVolume;
    song->nextOrder = -1;
    song->nextRow = -1;
    song->speed = song->defaultSpeed;
    song->row = 0;
    song->orderPosition = 0;
    song->framesLeftInTick = 0;
    song->tick = 0;
    song->patternDelayTicks = 0;
    setBpm(song, song->defaultBpm);
    for (int n = 0; n < song->channelCount && n < maxChannels; ++n) {
        channels[n] = Channel{};
        channels[n].voice = &voices[n];
    }
    currentSong = song;
}

bool allocateBuffers() {
    std::free(ring);
    std::free(mixAllocation);
    ring = static_cast<int16_t*>(std::calloc(static_cast<size_t>(ringFrames) * 2, sizeof(int16_t)));
    mixAllocation = std::calloc(static_cast<size_t>(ringFrames) * 2 * sizeof(float) + 256, 1);
    mixBuffer = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(mixAllocation) + 15) & ~uintptr_t(15));
    if (!ring || !mixAllocation) {
        std::free(ring);
        std::free(mixAllocation);
        ring = nullptr;
        mixAllocation = nullptr;
        mixBuffer = nullptr;
        return false;
    }
    return true;
}

bool playSong(Song* song) {
    if (!song) return false;
    stopSong(song);
    startSongState(song);
    if (!allocateBuffers()) return false;
    nextBlock = 0;
    do fillBlock();
    while (nextBlock != 0);
    if (deviceOpen) {
        platformAudioPlayLooping(ring, static_cast<uint32_t>(ringFrames) * 4);
        ringQueued = true;
    }
    stopRequested = false;
    threadDone = false;  // the thread has not ended before it has started
    audioThreadHandle = platformStartThread(audioThread, nullptr);
    if (!audioThreadHandle) threadDone = true;
    return true;
}

void waitWhileFilling() {
    while (filling.load()) std::this_thread::yield();
}

bool stopSong(Song* song) {
    if (!song) return false;
    stopRequested = true;
    waitWhileFilling();
    if (audioThreadHandle) {
        while (!threadDone.load()) platformSleep(50);
        platformReleaseThread(audioThreadHandle);
        audioThreadHandle = nullptr;
    }
    // The device stops reading the ring before it is released.
    if (ringQueued) {
        platformAudioReset();
        ringQueued = false;
    }
    std::free(mixAllocation);
    mixAllocation = nullptr;
    mixBuffer = nullptr;
    std::free(ring);
    ring = nullptr;
    currentSong = nullptr;
    return true;
}

void fillBlock() {
    const int32_t filled = nextBlock.load(std::memory_order_relaxed);
    float* block = mixBuffer + static_cast<size_t>(filled) * blockFrames * 2;
    std::memset(block, 0, static_cast<size_t>(blockFrames) * 2 * sizeof(float));
    Song* song = currentSong;
    int32_t mixed = 0;
    while (song && mixed < blockFrames) {
        if (song->framesLeftInTick == 0) {
            song->tickRoutine(song);
            song->framesLeftInTick = song->framesPerTick;
        }
        int32_t n = song->framesLeftInTick < blockFrames - mixed ? song->framesLeftInTick : blockFrames - mixed;
        mixVoices(block + 2 * mixed, n);
        mixed += n;
        song->framesLeftInTick -= n;
    }
    convertToPcm(ring + static_cast<size_t>(filled) * blockFrames * 2, block, blockFrames);
    nextBlock.store(filled + 1 == blockCount ? 0 : filled + 1, std::memory_order_release);
}

void refillBlocks() {
    uint32_t frames = platformAudioBytesPlayed() / 4;
    int32_t playing = static_cast<int32_t>(frames % static_cast<uint32_t>(ringFrames)) / blockFrames;
    while (nextBlock != playing) {
        filling = true;
        fillBlock();
        filling = false;
    }
}

int audioThread(void*) {
    threadDone = false;
    while (!stopRequested.load()) {
        refillBlocks();
        platformSleep(5);
    }
    threadDone = true;
    return 0;
}
