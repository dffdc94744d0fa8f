/*
 * Holds one handler and one pending quit in file-local state: ordinary events go straight to the
 * handler, a quit waits until polled.
 */
#include "platform/event_pump.h"

#include "platform/check.h"

namespace {

EventHandler eventHandler = nullptr;
bool quitPosted = false;
int quitCode = 0;

}  // namespace

void pumpSetHandler(EventHandler handler) {
    ISOLINE_ASSERT(handler != nullptr, "a window's events need a handler");
    eventHandler = handler;
}

bool pumpForget() {
    const bool had = eventHandler != nullptr;
    eventHandler = nullptr;
    return had;
}

bool pumpHasHandler() { return eventHandler != nullptr; }

void pumpPostQuit(int exitCode) {
    // One slot, not a queue: posting 3, then 5, before a take yields a single quit with status 5.
    quitPosted = true;
    quitCode = exitCode;
}

bool pumpTakeQuit(PlatformEvent* out) {
    if (!quitPosted) return false;
    quitPosted = false;
    *out = PlatformEvent{};
    out->kind = EventKind::Quit;
    out->status = quitCode;
    return true;
}

bool pumpDeliver(const PlatformEvent& event) {
    // Without the null test, an event arriving after pumpForget would call through null.
    if (!eventHandler || event.kind == EventKind::Quit) return true;
    return eventHandler(event);
}

void pumpReset() {
    eventHandler = nullptr;
    quitPosted = false;
    quitCode = 0;
}
