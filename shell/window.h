// The window and its rendering context: made, torn down, and the window procedure
// that keeps their state (shellState, shell/state.h).
#pragma once

#include "platform/platform.h"

// The window title and the caption of the two yes/no questions.
extern const char* const windowTitle;

// Opens the window (or full-screen mode) with a current GL context and the
// viewport set to width by height; on failure shows the reason in its box,
// tells which step failed through `failed` (when given) and returns false.
// Precondition: no window is open (shellState.window is none).
// api: what the context speaks; the render layer's backend is chosen to match before.
bool createWindow(const char* title, int width, int height, int bits, bool fullscreen, OpenStep* failed = nullptr,
                  GlApi api = GlApi::DesktopGl);
// The box text of a failed opening step; "" for OpenStep::None.
const char* openFailureText(OpenStep step);
// Whether the viewer answered No to the last fallback question (a window instead of
// the missing full-screen mode), rather than no box being shown at all.
bool fallbackDeclined();
// Ordered teardown of the window; every step runs even if an earlier one failed,
// failures are shown as "SHUTDOWN ERROR" boxes. The music is not the window's: the
// production's end stops it after this (endProduction, shell/production.h).
void destroyWindow();
// The window procedure: the window's events change shellState; true when handled,
// false to leave the event to the platform's default processing.
bool windowProc(const PlatformEvent& event);
