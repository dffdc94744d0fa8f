// The headless backend's controls: a scripted viewer for tests and the capture tool.
// Nothing here opens a display; GL runs in an offscreen EGL context (Mesa surfaceless).
#pragma once

#include "platform/events.h"
#include "platform/platform.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The platform steps a script can make fail: each step of the window's opening
// and closing, in the order they run.
enum class PlatformStep {
    RegisterClass,
    SetFullscreenMode,
    CreateWindow,
    GetDevice,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,     // making a context current
    ReleaseCurrent,  // making no context current
    DeleteContext,
    ReleaseDevice,
    DestroyWindow,
    UnregisterClass,
    RestoreDisplayMode,
    Count,
};

struct HeadlessScript {
    std::deque<DialogAnswer> answers;  // answers to yes/no questions in turn; Failed when empty
    std::deque<PlatformEvent> events;  // events waiting for the loop (platform/events.h makes them)
    bool failing[static_cast<int>(PlatformStep::Count)] = {};
    // Called after every buffer swap with the swap's number (1 for the first).
    std::function<void(int swap)> onSwap;
    // Milliseconds added to the clock by every swap (a fixed frame rate), 0 for none.
    uint32_t millisecondsPerSwap = 0;
    // platformAllocate grants this many more blocks, then finds memory run out; -1 never.
    int allocationsBeforeRefusal = -1;
    // The window's context is desktop GL even when GL ES 3.0 is asked for, as from a
    // driver that ignores the request.
    bool desktopContextOnly = false;
};

// What the backend saw and did, for tests to check.
struct HeadlessRecord {
    std::vector<std::string> log;  // one line per platform call, e.g. "message ERROR: Window Creation Error."
    int swaps = 0;
    bool displayModeChanged = false;  // a full-screen mode is in force
    bool cursorHidden = false;
    bool windowExists = false;
    bool contextCurrent = false;
    bool contextEs3 = false;  // the window's last context was made to speak GL ES 3.0
    bool screenSaverAllowed = false;
};

extern HeadlessScript headlessScript;
extern HeadlessRecord headlessRecord;

// The event's kind as the log names it ("default key down").
const char* headlessEventName(EventKind kind);

// Clears the script, the record and the clock; destroys any GL state left over.
void headlessReset();
void headlessFail(PlatformStep step);
void headlessSetMilliseconds(uint32_t ms);

// Makes the open window's context current again, or (false) no context current:
// a test's GL that can make no objects. True when that took.
bool headlessMakeWindowCurrent(bool current);

// platformExit throws this in the headless backend, so a test or the capture tool
// sees the status instead of losing the process.
struct HeadlessExit {
    int status;
};

// Which interface a context speaks: desktop GL (a compatibility profile) or GL ES 3.0.
enum class HeadlessApi { DesktopGl, Es3 };

// A plain offscreen GL context of the given size and interface for tests and tools
// that need GL without the shell; true when current (false for GL ES on Windows).
// Stays until headlessCloseGl; another call while it is open changes nothing.
bool headlessOpenGl(int width = 640, int height = 480, HeadlessApi api = HeadlessApi::DesktopGl);
void headlessCloseGl();
