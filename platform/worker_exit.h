// What every backend's platformExit does first, so that a worker never ends the
// process itself (the desktop is restored from the thread that owns the window).
#pragma once

// On a worker: ends the worker with the status (never returns). Elsewhere: waits
// until every running worker has ended (its own exit, if any, is dropped), then
// returns, so nothing computes while the process leaves.
void leaveWorkerOrWaitForWorkers(int status);
