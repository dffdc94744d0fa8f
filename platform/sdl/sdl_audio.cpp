// Sound output over an SDL2 audio callback, and the player's thread.
// The callback copies from the looping buffer at its own play cursor and adds
// what it copied to one atomic byte count; the player's thread only reads that
// count. 44,100 Hz, 16-bit stereo, 1024-frame device buffers (the dummy and disk
// drivers pace near real time only with power-of-two buffers).
#include "platform/audio.h"
#include "platform/thread.h"

#include <SDL.h>

#include <cstdio>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstring>

namespace {

SDL_AudioDeviceID device = 0;
// Written by the main thread while the device is paused or locked; read by the callback.
const uint8_t* loopBuffer = nullptr;
uint32_t loopBytes = 0;
uint32_t cursor = 0;                   // the callback's own read position, bytes
std::atomic<uint32_t> bytesPlayed{0};  // written by the callback only

void fillFromLoop(void*, Uint8* stream, int length) {
    uint32_t wanted = static_cast<uint32_t>(length);
    if (!loopBuffer || loopBytes == 0) {
        std::memset(stream, 0, wanted);
        return;
    }
    uint32_t written = 0;
    while (written < wanted) {
        uint32_t run = loopBytes - cursor;
        if (run > wanted - written) run = wanted - written;
        std::memcpy(stream + written, loopBuffer + cursor, run);
        written += run;
        cursor += run;
        if (cursor == loopBytes) cursor = 0;
    }
    bytesPlayed.fetch_add(wanted);
}

// Says on standard error that no sound device opened, and how to run without one.
void explainNoSound() {
    std::fprintf(stderr,
                 "isoline: no sound device could be opened (%s). Without a sound card, play\n"
                 "silently with isoline --no-sound, or let SDL's dummy driver play into nothing\n"
                 "at the right pace: SDL_AUDIODRIVER=dummy isoline\n",
                 SDL_GetError());
}

}  // namespace

bool platformAudioOpen(int32_t rate) {
    if (device) platformAudioClose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        explainNoSound();
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fillFromLoop;
    SDL_AudioSpec have = {};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
    if (device == 0) {
        explainNoSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void platformAudioPlayLooping(const int16_t* buffer, uint32_t bytes) {
    if (!device) return;
    SDL_LockAudioDevice(device);
    loopBuffer = reinterpret_cast<const uint8_t*>(buffer);
    loopBytes = bytes & ~3u;
    cursor = 0;
    bytesPlayed = 0;
    SDL_UnlockAudioDevice(device);
    SDL_PauseAudioDevice(device, 0);
}

uint32_t platformAudioBytesPlayed() { return bytesPlayed.load(); }

void platformAudioReset() {
    if (!device) return;
    SDL_PauseAudioDevice(device, 1);
    SDL_LockAudioDevice(device);  // a callback in progress finishes first
    loopBuffer = nullptr;
    loopBytes = 0;
    cursor = 0;
    bytesPlayed = 0;
    SDL_UnlockAudioDevice(device);
}

void platformAudioClose() {
    if (!device) return;
    platformAudioReset();
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

struct PlatformThread {
    SDL_Thread* thread;
    int (*routine)(void*);
    void* argument;
};

namespace {
int runRaised(void* data) {
    PlatformThread* self = static_cast<PlatformThread*>(data);
    // Real-time scheduling where permitted (root); otherwise SDL's time-critical.
    sched_param parameter = {};
    parameter.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter) != 0)
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
    return self->routine(self->argument);
}
}  // namespace

PlatformThread* platformStartThread(int (*routine)(void*), void* argument) {
    PlatformThread* thread = new PlatformThread{nullptr, routine, argument};
    thread->thread = SDL_CreateThread(runRaised, "audio", thread);
    if (!thread->thread) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void platformReleaseThread(PlatformThread* thread) {
    if (!thread) return;
    SDL_WaitThread(thread->thread, nullptr);
    delete thread;
}

void platformSleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }
