// Start-up workers in a page: a page has one thread for the production (more would
// need memory shared between threads, which a page gets only with cross-origin
// isolation, and the page is to work from any server). A worker's routine runs at
// once on the caller's thread, as platform/thread.h allows where no thread can be
// had; a platformExit in it leaves from there.
#include "platform/thread.h"

struct PlatformWorker {};

PlatformWorker* platformStartWorker(void (*routine)(void*), void* argument) {
    routine(argument);
    return new PlatformWorker;
}

void platformFinishWorker(PlatformWorker* worker) { delete worker; }
