// The part of the event pump that every backend shares: the window's one handler,
// the quit event (taken only after every waiting event, as the loop expects), and
// delivery. Each backend keeps its own source of events (SDL events, the Windows
// queue, a test's script).
#pragma once

#include "platform/platform.h"

// Sets the handler that events reach. Precondition: a handler is given.
void pumpSetHandler(EventHandler handler);
// Forgets the handler; returns whether one was set.
bool pumpForget();
// Whether a handler is set now.
bool pumpHasHandler();
// Remembers a quit event with its exit code for pumpTakeQuit.
void pumpPostQuit(int exitCode);
// Hands out the posted quit event once (status: its exit code); false when none
// is posted. Backends call it after their own waiting events run out.
bool pumpTakeQuit(PlatformEvent* out);
// Hands the event to the handler: true when it handled it. The quit event and a
// missing handler give true (nothing is left for default processing).
bool pumpDeliver(const PlatformEvent& event);
// Forgets the handler and any posted quit (the headless backend's reset).
void pumpReset();
