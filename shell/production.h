// The program's entry, start-up and frame.
#pragma once

#include "shell/options.h"

#include <cstdint>
#include <functional>

// Asks the full-screen question, opens the window, builds everything, starts the
// music and runs the busy loop; returns the process exit status: 1 when the window
// cannot be made, else the word parameter of the last message the loop took. After a
// quit message that is its exit code (0 from closing the window or a full-screen click).
// After Escape (still held when the loop tests it, after the frame) it is 27, Escape's
// key code, when Escape's key-down was the last message waiting; a message taken after
// it in the same batch gives its own instead (another key's code, 1 for a click in a
// window, 0 for a mouse movement). Start-up failures and the production's end end the
// process themselves and never return here.
// The options change only what they name (shell/options.h); without any, the run is
// the one described here.
int runProduction(const PlayerOptions& options = PlayerOptions{});
// Sets the fixed render state and builds all content (script/startup_table.h),
// then starts the clock.
void startUp();

// One frame at production time t (clock units); ends the process at the end.
void renderFrame(float t);
// A frame at t that is never shown (a capture's lead-in): only what the frames
// after it depend on, the stateful behaviours, is run (stepTracks); nothing is drawn.
void stepFrame(float t);

// The frame rate a late start is stepped at: the capture's, so that a run from S
// shows the capture's frames from S.
constexpr int32_t leadInFramesPerSecond = 60;
// Steps (stepFrame) every frame a run from 0 at fps frames a second would show
// before `until` (clock units): frame m at m * 100 / fps, truncated, while that is
// below `until`. After each step, keepGoing (when given) hears how many were done;
// false stops early. Returns the number stepped.
int64_t stepUpTo(int32_t until, int32_t fps, const std::function<bool(int64_t stepped)>& keepGoing = nullptr);
