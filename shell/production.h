// The program's entry, start-up and frame.
#pragma once

#include "shell/options.h"

#include <cstdint>
#include <functional>

// The run, as a host drives it: beginProduction once, stepProduction until it says
// other than GoOn, then endProduction after Quit. The native busy loop
// (runProduction) calls the step without pause; a host may call it once per
// animation frame. Either way Escape, a click, closing the window, signals, the
// production's end and the statuses below are the same.
enum class StepVerdict {
    GoOn,      // call the step again
    Quit,      // Escape, a quit event or a signal ended the loop: call endProduction for the status
    Finished,  // the production's end: nothing is torn down, the host leaves at once with the status (0)
};
struct StepResult {
    StepVerdict verdict = StepVerdict::GoOn;
    int status = 0;  // Finished: the exit status
};

// Asks the full-screen question, opens the window, builds everything and starts the
// music; false when the window cannot be made (the reason is boxed and said on
// standard error), with *status the exit status, 1. The options change only what
// they name (shell/options.h); without any, the run is the one described here.
// Precondition: no run has begun, or the one before has ended.
bool beginProduction(const PlayerOptions& options, int* status);
// One pass of the loop: every waiting event, then (while the window is not
// minimised) one frame at the production time, the Escape test and the swap.
// Precondition: beginProduction succeeded and the run has not ended.
StepResult stepProduction();
// After a step said Quit: closes the window, then stops the music, and returns the
// exit status. After a signal it is 128 + its number; else the status word of the
// last event the loop took. After a quit event that is its exit code (0 from closing
// the window or a full-screen click). After Escape (still held when the loop tests
// it, after the frame) it is 27, Escape's key code, when Escape's key-down was the
// last event waiting; an event taken after it in the same batch gives its own
// instead (another key's code, 1 for a click in a window, 0 for a mouse movement).
// Precondition: the last step said Quit; once per run.
int endProduction();
// For a host that keeps the window from one run to the next (a page's "play again",
// its loop): after a step said Quit or Finished, and instead of endProduction, runs
// the production again from clock unit `start` with everything built kept: the
// moving parts are put back as at the first run's start (as --loop does), stepped
// up to `start` as beginProduction does, no key counts as held, and the clock reads
// `start` now (the music starts there when the options have sound).
// Precondition: beginProduction succeeded, endProduction was not called since, and
// start is before the production's end.
void restartProduction(int32_t start);
// The native loop: begin, steps without pause, end; returns the exit status: 1 when
// the window cannot be made, else endProduction's. Start-up failures and the
// production's end end the process themselves and never return here.
int runProduction(const PlayerOptions& options = PlayerOptions{});
// Sets the fixed render state and builds all content (script/startup_table.h),
// then starts the clock.
void startUp();

// One frame at production time t (clock units). Precondition: t is before the
// production's end (the step ends the run there).
void renderFrame(float t);
// A frame at t that is never shown (a capture's lead-in): only what the frames
// after it depend on, the stateful behaviours, is run (stepTracks); nothing is drawn.
// Precondition: t is before the production's end.
void stepFrame(float t);

// The frame rate a late start is stepped at: the capture's, so that a run from S
// shows the capture's frames from S.
constexpr int32_t leadInFramesPerSecond = 60;
// Steps (stepFrame) every frame a run from 0 at fps frames a second would show
// before `until` (clock units): frame m at m * 100 / fps, truncated, while that is
// below `until`. After each step, keepGoing (when given) hears how many were done;
// false stops early. Returns the number stepped.
int64_t stepUpTo(int32_t until, int32_t fps, const std::function<bool(int64_t stepped)>& keepGoing = nullptr);
