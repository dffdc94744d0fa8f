// The sound output and the player's threads in a browser audio worklet.
#include "platform/web/web_audio.h"

#include "platform/audio.h"
#include "platform/thread.h"

#include <cstddef>

namespace {

// One owner: the worklet's rendering thread, which also runs the player.
struct WebAudioDevice {
    bool open = false;
    int32_t rate = 0;                 // frames per second the worklet's context runs at
    const int16_t* buffer = nullptr;  // the looping buffer, left and right interleaved; none when reset
    uint32_t bufferFrames = 0;        // its length in frames
    uint32_t cursor = 0;              // the next frame to play, 0..bufferFrames - 1
    uint32_t bytesPlayed = 0;         // 4 per frame taken since platformAudioPlayLooping; wraps at 2^32
};

WebAudioDevice device;

}  // namespace

bool platformAudioOpen(int32_t rate) {
    device.open = true;
    device.rate = rate;
    return true;
}

void platformAudioPlayLooping(const int16_t* buffer, uint32_t bytes) {
    device.buffer = buffer;
    device.bufferFrames = bytes / 4;
    device.cursor = 0;
    device.bytesPlayed = 0;
}

uint32_t platformAudioBytesPlayed() { return device.bytesPlayed; }

void platformAudioReset() {
    device.buffer = nullptr;
    device.bufferFrames = 0;
    device.cursor = 0;
    device.bytesPlayed = 0;
}

void platformAudioClose() {
    if (!device.open) return;
    platformAudioReset();
    device.open = false;
}

void webAudioRender(float* left, float* right, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        if (!device.buffer) {
            left[i] = 0.0f;
            right[i] = 0.0f;
            continue;
        }
        const int16_t* frame = device.buffer + static_cast<size_t>(device.cursor) * 2;
        left[i] = frame[0] / 32768.0f;
        right[i] = frame[1] / 32768.0f;
        if (++device.cursor == device.bufferFrames) device.cursor = 0;
        device.bytesPlayed += 4;
    }
}

// The worklet's render call is the audio thread: the player is told that no thread
// could start, and the worklet polls it after every quantum instead.
PlatformThread* platformStartThread(int (*)(void*), void*) { return nullptr; }

void platformReleaseThread(PlatformThread*) {}

// Nothing may wait on the rendering thread; the player sleeps only between polls,
// which the worklet's quanta pace instead.
void platformSleep(uint32_t) {}
