// The program's entry, start-up and frame.
#pragma once

#include <cstdint>

// Asks the full-screen question, opens the window, builds everything, starts the
// music and runs the busy loop; returns the process exit status: 1 when the window
// cannot be made, else the word parameter of the last message the loop took. After a
// quit message that is its exit code (0 from closing the window or a full-screen click).
// After Escape (still held when the loop tests it, after the frame) it is 27, Escape's
// key code, when Escape's key-down was the last message waiting; a message taken after
// it in the same batch gives its own instead (another key's code, 1 for a click in a
// window, 0 for a mouse movement). Start-up failures and the production's end end the
// process themselves and never return here.
int runProduction();
// Sets the fixed render state and builds all content (script/startup_table.h),
// then starts the clock.
void startUp();

// One frame at production time t (clock units); ends the process at the end.
void renderFrame(float t);
// A frame at t that is never shown (a capture's lead-in): only what the frames
// after it depend on, the stateful behaviours, is run (stepTracks); nothing is drawn.
void stepFrame(float t);
