// The headless backend's virtual sound device and its threads: nothing plays;
// a test or tool advances the play position and looks at what the player did.
#pragma once

#include <atomic>
#include <cstdint>

struct HeadlessAudio {
    bool failOpen = false;  // make the next opens fail
    bool open = false;
    int32_t rate = 0;
    const int16_t* buffer = nullptr;  // the looping buffer being played, or none
    uint32_t bufferBytes = 0;
    int opens = 0, resets = 0, closes = 0;  // calls seen
    void (*onClose)() = nullptr;            // called as the device closes: a test sees what had happened by then
};

extern HeadlessAudio headlessAudio;

// Clears the device's record and play position.
void headlessAudioReset();
// Moves the play position on by `bytes` (the device "played" them); only while a buffer plays.
void headlessAudioAdvance(uint32_t bytes);
