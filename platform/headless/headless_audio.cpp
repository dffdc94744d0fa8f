// A virtual sound device: it plays nothing and its position moves only when
// headlessAudioAdvance says so. Threads are plain std::threads.
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/thread.h"

#include <chrono>
#include <thread>

HeadlessAudio headlessAudio;

namespace {
std::atomic<uint32_t> bytesPlayed{0};  // written by the test's thread only
}

void headlessAudioReset() {
    headlessAudio = HeadlessAudio{};
    bytesPlayed = 0;
}

void headlessAudioAdvance(uint32_t bytes) {
    // Without a buffer the call is ignored, so the position stays at 0 until
    // platformAudioPlayLooping. The count is a running total that does not wrap at bufferBytes.
    if (headlessAudio.buffer) bytesPlayed.fetch_add(bytes);
}

bool platformAudioOpen(int32_t rate) {
    ++headlessAudio.opens;
    // A refused open is still counted in opens, but leaves open and rate untouched.
    if (headlessAudio.failOpen) return false;
    headlessAudio.open = true;
    headlessAudio.rate = rate;
    return true;
}

void platformAudioPlayLooping(const int16_t* buffer, uint32_t bytes) {
    headlessAudio.buffer = buffer;
    headlessAudio.bufferBytes = bytes;
    bytesPlayed = 0;
}

uint32_t platformAudioBytesPlayed() { return bytesPlayed.load(); }

void platformAudioReset() {
    ++headlessAudio.resets;
    headlessAudio.buffer = nullptr;
    headlessAudio.bufferBytes = 0;
    bytesPlayed = 0;
}

void platformAudioClose() {
    if (!headlessAudio.open) return;
    // Closing also counts as a reset. onClose runs with the buffer already dropped and closes
    // already raised, but with open still true; a second close returns early and counts nothing.
    platformAudioReset();
    ++headlessAudio.closes;
    if (headlessAudio.onClose) headlessAudio.onClose();
    headlessAudio.open = false;
}

struct PlatformThread {
    std::thread thread;
};

PlatformThread* platformStartThread(int (*routine)(void*), void* argument) {
    // The routine's result is discarded. Only the pointer is captured, so what argument points to
    // must last as long as the routine uses it.
    return new PlatformThread{std::thread([routine, argument] { routine(argument); })};
}

void platformReleaseThread(PlatformThread* thread) {
    if (!thread) return;
    // Waits for the routine to return: destroying a std::thread that is still joinable would end
    // the program.
    if (thread->thread.joinable()) thread->thread.join();
    delete thread;
}

void platformSleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
