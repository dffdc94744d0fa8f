// Sound output over waveOut: one prepared header that loops the whole ring for
// ever, its byte position from waveOutGetPosition; and the player's thread at
// time-critical priority.
#include "platform/audio.h"
#include "platform/thread.h"
#include "platform/win32/win32_backend.h"

#include <mmsystem.h>

namespace {

HWAVEOUT device = nullptr;
WAVEHDR header = {};
bool headerPrepared = false;
int32_t openRate = 0;

void unprepare() {
    if (!headerPrepared) return;
    waveOutUnprepareHeader(device, &header, sizeof header);
    headerPrepared = false;
    header = {};
}

}  // namespace

bool platformAudioOpen(int32_t rate) {
    if (device) platformAudioClose();
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = static_cast<DWORD>(rate) * 4;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        device = nullptr;
        return false;
    }
    openRate = rate;
    return true;
}

void platformAudioPlayLooping(const int16_t* buffer, uint32_t bytes) {
    if (!device) return;
    if (headerPrepared) platformAudioReset();
    header = {};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(buffer));
    header.dwBufferLength = bytes & ~3u;
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 0xFFFFFFFFu;  // as good as for ever: 2^32 - 1 passes of the ring
    if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR) return;
    headerPrepared = true;
    // A refused write leaves nothing playing: the position stays 0, as when stopped.
    if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) unprepare();
}

uint32_t platformAudioBytesPlayed() {
    if (!device || !headerPrepared) return 0;
    MMTIME position = {};
    position.wType = TIME_BYTES;
    if (waveOutGetPosition(device, &position, sizeof position) != MMSYSERR_NOERROR) return 0;
    // A driver may answer in another unit than asked: convert what it gave.
    switch (position.wType) {
        case TIME_BYTES: return position.u.cb;
        case TIME_SAMPLES: return position.u.sample * 4u;
        case TIME_MS: return static_cast<uint32_t>(static_cast<uint64_t>(position.u.ms) * openRate * 4u / 1000u);
        default: return 0;
    }
}

void platformAudioReset() {
    if (!device) return;
    waveOutReset(device);  // stops playback and marks the header done
    unprepare();
}

void platformAudioClose() {
    if (!device) return;
    platformAudioReset();
    waveOutClose(device);
    device = nullptr;
}

struct PlatformThread {
    HANDLE handle;
    int (*routine)(void*);
    void* argument;
};

namespace {
WIN32_SYSTEM_ENTRY DWORD WINAPI runThread(LPVOID data) {
    PlatformThread* self = static_cast<PlatformThread*>(data);
    return static_cast<DWORD>(self->routine(self->argument));
}
}  // namespace

PlatformThread* platformStartThread(int (*routine)(void*), void* argument) {
    PlatformThread* thread = new PlatformThread{nullptr, routine, argument};
    // Started suspended so that it runs raised from its first instruction.
    thread->handle = CreateThread(nullptr, 0, runThread, thread, CREATE_SUSPENDED, nullptr);
    if (!thread->handle) {
        delete thread;
        return nullptr;
    }
    SetThreadPriority(thread->handle, THREAD_PRIORITY_TIME_CRITICAL);  // a refusal leaves it normal
    ResumeThread(thread->handle);
    return thread;
}

void platformReleaseThread(PlatformThread* thread) {
    if (!thread) return;
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

void platformSleep(uint32_t milliseconds) { Sleep(milliseconds); }
