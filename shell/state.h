// The shell's mutable state: one record, private to this folder. All of it belongs
// to the main thread (the audio thread touches only music/): start-up sets the
// clock's origin, and the window procedure keeps the window's state up to date
// while frames are drawn.
#pragma once

#include "platform/platform.h"

#include <cstdint>

struct ShellState {
    // --- Set once at start-up, read-only afterwards.
    int32_t clockStart = 0;  // clockNow() at the very end of start-up; productionTime counts from it

    // --- Changes while frames are drawn: the window, its device and GL context (made
    // by createWindow, released by destroyWindow), and what the window procedure
    // records: activation and keys.
    bool fullscreen = true;  // full-screen mode in force; false after "No" or an accepted fallback
    bool active = true;      // the window is not minimised; frames are drawn only while true
    bool keys[256] = {};     // key-down state by virtual-key code
    int drawableWidth = 0;   // pixels: the client size the picture was last placed in
    int drawableHeight = 0;
    bool letterboxed = false;  // the picture is centred between black bars (shell/picture.h)
    PlatformWindow* window = nullptr;
    PlatformDevice* device = nullptr;
    PlatformContext* context = nullptr;
};
extern ShellState shellState;
