// Every piece of the shell's mutable state. All of it belongs to the main thread
// (the audio thread touches only music/): start-up sets the clock's origin, and the
// window procedure keeps the window's state up to date while frames are drawn.
#pragma once

#include "shell/window.h"

#include <cstdint>

// --- Set once at start-up, read-only afterwards.
extern int32_t clockStart;  // clockNow() at the very end of start-up; productionTime counts from it

// --- Changes while frames are drawn.
// The window, its device and GL context (made by createWindow, released by
// destroyWindow), and what the window procedure records: activation, keys, size.
extern ShellState shellState;
