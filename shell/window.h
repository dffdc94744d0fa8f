// The window and its rendering context: made, torn down, and the window procedure
// that keeps their state (shellState, shell/state.h).
#pragma once

#include "platform/platform.h"

#include <cstdint>

// The window title and the caption of the two yes/no questions.
extern const char* const windowTitle;

// Opens the window (or full-screen mode) with a current GL context and the
// viewport set to width by height; on failure shows the reason and returns false.
bool createWindow(const char* title, int width, int height, int bits, bool fullscreen);
// Ordered teardown; every step runs even if an earlier one failed, failures are
// shown as "SHUTDOWN ERROR" boxes; the music is stopped last.
void destroyWindow();
// The window procedure of the production's window class.
intptr_t windowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
