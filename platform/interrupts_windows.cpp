// The C library's signals: SIGINT for Ctrl-C, SIGTERM when raised; Windows has no SIGHUP.
#include "platform/interrupts.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t exitAtOnce = 0;

void onSignal(int signal) {
    if (!caught) caught = signal;
    if (exitAtOnce) std::_Exit(128 + caught);
    std::signal(signal, onSignal);  // the handler is reset to the default before each call
}

}  // namespace

void platformCatchInterrupts() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

int platformInterruption() { return caught; }

int platformInterruptedStatus() { return caught ? 128 + caught : 0; }

void platformForgetInterruption() { caught = 0; }

void platformExitOnInterrupt(bool on) {
    exitAtOnce = on;
    if (on && caught) std::_Exit(128 + caught);
}
