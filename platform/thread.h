// Threads for the music player: one worker at the highest priority an ordinary
// program may have, and a millisecond sleep.
#pragma once

#include <cstdint>

struct PlatformThread;

// Starts routine(argument) on a new thread, raised to real-time scheduling where
// permitted, else to the highest ordinary priority; never fails for lack of
// priority. Returns none only when no thread could be created.
PlatformThread* platformStartThread(int (*routine)(void*), void* argument);
// Waits for the thread's end and releases it; nothing for none.
void platformReleaseThread(PlatformThread* thread);
void platformSleep(uint32_t milliseconds);

// Workers for start-up computation: ordinary priority, no window, no GL.
struct PlatformWorker;

// Starts routine(argument) on a worker thread; where no thread can be had, runs it
// here at once. Never returns none. A platformExit on the worker ends the worker
// only: platformFinishWorker carries its status to the thread that waits for it.
PlatformWorker* platformStartWorker(void (*routine)(void*), void* argument);
// Waits for the worker's end and releases it. When the worker left through
// platformExit(status), leaves the same way here: platformExit(status).
void platformFinishWorker(PlatformWorker* worker);
