// The program's entry, start-up and frame.
#pragma once

// Asks the full-screen question, opens the window, builds everything, starts the
// music and runs the busy loop; returns the process exit status.
int runProduction();
// Sets the fixed render state and builds all content, then starts the clock.
void startUp();
// One frame at production time t (clock units); ends the process at the end.
void renderFrame(float t);
