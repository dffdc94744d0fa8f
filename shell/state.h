// The shell's mutable state: one record, private to this folder. All of it belongs
// to the main thread (the audio thread touches only music/): start-up sets the
// clock's origin, and the window procedure keeps the window's state up to date
// while frames are drawn.
#pragma once

#include "platform/platform.h"
#include "shell/frame_stats.h"
#include "shell/options.h"

#include <cstdint>

struct ShellState {
    // --- Set once at start-up, read-only afterwards.
    int32_t clockStart = 0;  // clockNow() at the very end of start-up; productionTime counts from it

    // --- Changes while frames are drawn: the window with its surface and GL context
    // (opened by createWindow, closed by destroyWindow), and what the window
    // procedure records: activation and keys.
    bool fullscreen = true;  // full-screen mode in force; false after "No" or an accepted fallback
    bool active = true;      // the window is not minimised; frames are drawn only while true
    bool keys[256] = {};     // key-down state by virtual-key code
    int drawableWidth = 0;   // pixels: the client size the picture was last placed in
    int drawableHeight = 0;
    bool letterboxed = false;          // the picture is centred between black bars (shell/picture.h)
    PlatformWindow* window = nullptr;  // none before createWindow and after destroyWindow

    // --- The run's loop (shell/production.h): set by beginProduction, kept by
    // stepProduction between its calls, read by endProduction.
    struct Loop {
        PlayerOptions options;
        FrameStats stats;          // --stats: the frames drawn since the loop began
        int lastStatus = 0;        // the status word of the last event taken (PlatformEvent::status)
        bool escapeTaken = false;  // a key-down of Escape came since the last frame
        bool running = false;      // between a beginProduction that opened the window and endProduction
    } loop;
};
extern ShellState shellState;
