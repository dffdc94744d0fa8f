// The page's main thread has no sound device: the page's sound is its audio
// worklet's (web_audio.cpp), which plays the player the page starts beside the
// production, so the production runs here without sound (its options say so).
// Opening a device here fails, as a machine without a sound card does.
#include "platform/audio.h"
#include "platform/thread.h"

bool platformAudioOpen(int32_t) { return false; }
void platformAudioPlayLooping(const int16_t*, uint32_t) {}
uint32_t platformAudioBytesPlayed() { return 0; }
void platformAudioReset() {}
void platformAudioClose() {}

PlatformThread* platformStartThread(int (*)(void*), void*) { return nullptr; }
void platformReleaseThread(PlatformThread*) {}
void platformSleep(uint32_t) {}
