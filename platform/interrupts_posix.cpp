/*
 * Records the first stop signal in a flag for the work to poll, or ends the process straight from
 * the handler while exitAtOnce is set.
 */
#include "platform/interrupts.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t exitAtOnce = 0;

void onSignal(int signal) {
    if (!caught) caught = signal;
    // _exit may be called from a signal handler; exit may not, as it runs cleanup code and flushes
    // streams.
    if (exitAtOnce) _exit(128 + caught);
}

}  // namespace

void platformCatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns EINTR
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int platformInterruption() { return caught; }

int platformInterruptedStatus() { return caught ? 128 + caught : 0; }

void platformForgetInterruption() { caught = 0; }

void platformExitOnInterrupt(bool on) {
    exitAtOnce = on;
    // Catches a signal that arrived before the switch was turned on.
    if (on && caught) _exit(128 + caught);
}
