// The first interrupt, recorded by a handler, the same on every system but for how
// the handler is installed: sigaction on POSIX systems (SIGINT, SIGTERM, SIGHUP), the
// C library's signal on Windows (SIGINT for Ctrl-C, SIGTERM when raised; no SIGHUP).
#include "platform/interrupts.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t exitAtOnce = 0;

void onSignal(int signal) {
    if (!caught) caught = signal;
    if (exitAtOnce) std::_Exit(128 + caught);
#if defined(_WIN32)
    std::signal(signal, onSignal);  // the handler is reset to the default before each call
#endif
}

}  // namespace

void platformCatchInterrupts() {
#if defined(_WIN32)
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, onSignal);
#else
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns EINTR
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

int platformInterruption() { return caught; }

int platformInterruptedStatus() { return caught ? 128 + caught : 0; }

void platformForgetInterruption() { caught = 0; }

void platformExitOnInterrupt(bool on) {
    exitAtOnce = on;
    if (on && caught) std::_Exit(128 + caught);
}
