// The output ring, the block filler, the song's start and stop, and the audio thread.
#include "music/player.h"

#include "music/file_callbacks.h"
#include "music/mixer.h"
#include "music/rows.h"
#include "music/state.h"
#include "platform/audio.h"
#include "platform/thread.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
constexpr int32_t bufferMilliseconds = 1000;
}  // namespace

void setOutputRate(int32_t rate) {
    mixRate = rate;
    inverseMixRate = 1.0f / rate;
    blockFrames = (rate * 20 / 1000 + 3) & ~3;
    ringFrames = (bufferMilliseconds / 20) * blockFrames * 2;
    ringBlockCount = ringFrames / blockFrames;
    rampFrames = rate * 128 / 44100;
    inverseRampFrames = 1.0f / rampFrames;
    std::memset(musicVoices, 0, sizeof musicVoices);
    for (int i = 0; i < voiceTableSize; ++i) {
        musicVoices[i].index = i;
        musicVoices[i].direction = DIRECTION_FORWARD;
    }
}

bool openOutput(int32_t rate) {
    if (!fileCallbacksRegistered()) return false;
    closeOutput();
    if (!platformAudioOpen(rate)) return false;
    outputDeviceOpen = true;
    setOutputRate(rate);
    return true;
}

void closeOutput() {
    if (!outputDeviceOpen) return;
    platformAudioReset();
    platformAudioClose();
    outputDeviceOpen = false;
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
        musicChannels[n] = Channel{};
        musicChannels[n].voice = &musicVoices[n];
    }
    currentSong = song;
}

bool allocateBuffers() {
    std::free(outputRing);
    std::free(mixBufferAllocation);
    outputRing = static_cast<int16_t*>(std::calloc(static_cast<size_t>(ringFrames) * 2, sizeof(int16_t)));
    mixBufferAllocation = std::calloc(static_cast<size_t>(ringFrames) * 2 * sizeof(float) + 256, 1);
    mixBuffer = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(mixBufferAllocation) + 15) & ~uintptr_t(15));
    if (!outputRing || !mixBufferAllocation) {
        std::free(outputRing);
        std::free(mixBufferAllocation);
        outputRing = nullptr;
        mixBufferAllocation = nullptr;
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
    nextRingBlock = 0;
    do fillBlock();
    while (nextRingBlock != 0);
    if (outputDeviceOpen) {
        platformAudioPlayLooping(outputRing, static_cast<uint32_t>(ringFrames) * 4);
        outputRingQueued = true;
    }
    audioThreadStopRequested = false;
    audioThreadDone = false;  // the thread has not ended before it has started
    audioThreadHandle = platformStartThread(audioThread, nullptr);
    if (!audioThreadHandle) audioThreadDone = true;
    return true;
}

void waitWhileFilling() {
    while (audioThreadFilling.load()) std::this_thread::yield();
}

bool stopSong(Song* song) {
    if (!song) return false;
    audioThreadStopRequested = true;
    waitWhileFilling();
    if (audioThreadHandle) {
        while (!audioThreadDone.load()) platformSleep(50);
        platformReleaseThread(audioThreadHandle);
        audioThreadHandle = nullptr;
    }
    // The device stops reading the ring before it is released.
    if (outputRingQueued) {
        platformAudioReset();
        outputRingQueued = false;
    }
    std::free(mixBufferAllocation);
    mixBufferAllocation = nullptr;
    mixBuffer = nullptr;
    std::free(outputRing);
    outputRing = nullptr;
    currentSong = nullptr;
    return true;
}

void fillBlock() {
    const int32_t filled = nextRingBlock.load(std::memory_order_relaxed);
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
    convertToPcm(outputRing + static_cast<size_t>(filled) * blockFrames * 2, block, blockFrames);
    nextRingBlock.store(filled + 1 == ringBlockCount ? 0 : filled + 1, std::memory_order_release);
}

void refillBlocks() {
    uint32_t frames = platformAudioBytesPlayed() / 4;
    int32_t playing = static_cast<int32_t>(frames % static_cast<uint32_t>(ringFrames)) / blockFrames;
    while (nextRingBlock != playing) {
        audioThreadFilling = true;
        fillBlock();
        audioThreadFilling = false;
    }
}

int audioThread(void*) {
    audioThreadDone = false;
    while (!audioThreadStopRequested.load()) {
        refillBlocks();
        platformSleep(5);
    }
    audioThreadDone = true;
    return 0;
}
