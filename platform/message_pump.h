// The part of the window-message pump that the SDL and headless backends share:
// the one registered window procedure, the quit message (taken only after every
// waiting message, as the loop expects), and dispatch. Each backend keeps its own
// source of messages (SDL events, a test's script) and logging.
#pragma once

#include "platform/platform.h"

// Registers the procedure; false when none is given or one is registered already.
bool pumpRegister(WindowProcedure procedure);
// Forgets the procedure; false when none was registered.
bool pumpUnregister();
// Whether a procedure is registered now.
bool pumpHasProcedure();
// Remembers a quit message with its exit code for pumpTakeQuit.
void pumpPostQuit(int exitCode);
// Hands out the posted quit message once (window none, wParam the exit code); false
// when none is posted. Backends call it after their own waiting messages run out.
bool pumpTakeQuit(WindowMessage* out);
// Calls the registered procedure; the quit message and a missing procedure give 0.
intptr_t pumpDispatch(const WindowMessage& message);
// Forgets the procedure and any posted quit (the headless backend's reset).
void pumpReset();
