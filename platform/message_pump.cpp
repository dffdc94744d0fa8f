/*
 * Holds one window procedure and one pending quit as shared state, and passes messages to the
 * procedure until it is unregistered.
 */
#include "platform/message_pump.h"

namespace {

WindowProcedure windowProcedure = nullptr;
bool quitPosted = false;
int quitCode = 0;

}  // namespace

bool pumpRegister(WindowProcedure procedure) {
    // A second registration is refused rather than replacing the first; pumpUnregister has to come
    // before it.
    if (!procedure || windowProcedure) return false;
    windowProcedure = procedure;
    return true;
}

bool pumpUnregister() {
    if (!windowProcedure) return false;
    windowProcedure = nullptr;
    return true;
}

bool pumpHasProcedure() { return windowProcedure != nullptr; }

// Posting again before the quit is taken overwrites the code, and one quit is delivered.
void pumpPostQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

bool pumpTakeQuit(WindowMessage* out) {
    if (!quitPosted) return false;
    // Cleared on delivery, so each posted quit is seen once.
    quitPosted = false;
    *out = {nullptr, MSG_QUIT, static_cast<uintptr_t>(quitCode), 0};
    return true;
}

intptr_t pumpDispatch(const WindowMessage& message) {
    // A quit is meant for the loop, so it does not reach the procedure.
    if (!windowProcedure || message.message == MSG_QUIT) return 0;
    return windowProcedure(message.window, message.message, message.wParam, message.lParam);
}

void pumpReset() {
    windowProcedure = nullptr;
    quitPosted = false;
    quitCode = 0;
}
