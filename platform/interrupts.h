// Interrupts from outside (Ctrl-C, kill, a closed terminal) for the tools and
// the production: the first SIGINT, SIGTERM or SIGHUP is recorded, and the work
// polls for it, cleans up on its own ordinary path and ends with its status.
// Blocking reads and writes are not restarted after one (they fail with EINTR),
// so a stalled FIFO cannot keep the process from seeing it.
#pragma once

// Installs the handlers; calling it again changes nothing.
void platformCatchInterrupts();
// The signal caught so far (SIGINT, SIGTERM, SIGHUP), 0 while none came.
int platformInterruption();
// The exit status that reports it: 128 + the signal's number (130, 143, 129); 0 while none came.
int platformInterruptedStatus();
// Forgets the signal caught (the scripted viewer's reset, between runs in one process).
void platformForgetInterruption();
// While on, a caught signal ends the process at once with its status: for waits
// that hold nothing to clean up and cannot poll (a modal question).
void platformExitOnInterrupt(bool on);
