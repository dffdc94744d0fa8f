// Start-up workers on std::thread (the posix-threads toolchain on Windows too). A
// worker's platformExit unwinds its routine to the thread's entry, which keeps the
// status for platformFinishWorker.
#include "platform/platform.h"
#include "platform/thread.h"
#include "platform/worker_exit.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct PlatformWorker {
    std::thread thread;
    int exitStatus = -1;  // set by the worker before it ends when it left through platformExit
};

namespace {

thread_local bool onWorker = false;

struct WorkerExit {
    int status;
};

// Workers started and not yet finished; guarded by runningMutex. Only the waiting
// thread adds and removes; the workers never take the lock.
std::mutex runningMutex;
std::vector<PlatformWorker*> running;

void runAsWorker(PlatformWorker* worker, void (*routine)(void*), void* argument) {
    const bool wasWorker = onWorker;
    onWorker = true;
    try {
        routine(argument);
    } catch (const WorkerExit& exit) {
        worker->exitStatus = exit.status;
    }
    onWorker = wasWorker;
}

}  // namespace

PlatformWorker* platformStartWorker(void (*routine)(void*), void* argument) {
    PlatformWorker* worker = new PlatformWorker;
    try {
        worker->thread = std::thread(runAsWorker, worker, routine, argument);
    } catch (const std::system_error&) {
        runAsWorker(worker, routine, argument);
        return worker;
    }
    const std::lock_guard<std::mutex> lock(runningMutex);
    running.push_back(worker);
    return worker;
}

void platformFinishWorker(PlatformWorker* worker) {
    if (!worker) return;
    if (worker->thread.joinable()) worker->thread.join();
    {
        const std::lock_guard<std::mutex> lock(runningMutex);
        running.erase(std::remove(running.begin(), running.end(), worker), running.end());
    }
    const int status = worker->exitStatus;
    delete worker;
    if (status >= 0) platformExit(status);
}

void leaveWorkerOrWaitForWorkers(int status) {
    if (onWorker) throw WorkerExit{status};
    std::vector<PlatformWorker*> ending;
    {
        const std::lock_guard<std::mutex> lock(runningMutex);
        ending.swap(running);
    }
    for (PlatformWorker* worker : ending) {
        if (worker->thread.joinable()) worker->thread.join();
        delete worker;
    }
}
