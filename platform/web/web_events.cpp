// The DOM's events as the production's events, queued as they come (the page's
// event handlers run between animation frames) and delivered to the window's
// handler by the loop's next pass.
//
// - Keys: a key's DOM keyCode is the virtual-key code (both name Escape 27, Return
//   13, letters by their capitals). A held key's repeats are left out: the loop
//   looks at the key state, and a repeat of the Escape that answered the question
//   must not end the run it started.
// - Clicks: a left button anywhere on the page, except while the production waits
//   for its full screen (the page's script requests it at that click).
// - Leaving full screen: the browser takes Escape for itself in full screen and
//   leaves it; the production hears that as the Escape the viewer pressed.
// - The page's size or pixel ratio: the canvas is refitted and a resize follows.
// - A hidden page needs no event: the browser gives it no animation frames, so
//   nothing is drawn, while the clock goes on with the sound. (As a minimised
//   window it would also keep the step from seeing the production's end.)
#include "platform/event_pump.h"
#include "platform/events.h"
#include "platform/native_window.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <deque>

namespace {

std::deque<PlatformEvent> waiting;
bool wasFullscreen = false;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* key, void*) {
    if (key->repeat || key->keyCode == 0 || key->keyCode > 255) return EM_FALSE;
    webQueueEvent(keyEvent(type == EMSCRIPTEN_EVENT_KEYDOWN, static_cast<uint8_t>(key->keyCode)));
    return EM_FALSE;  // the browser's own keys keep working
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* mouse, void*) {
    if (mouse->button != 0) return EM_FALSE;
    if (webFullscreenAsked() && !webInFullscreen()) return EM_FALSE;
    webQueueEvent(leftClickEvent());
    return EM_FALSE;
}

EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* change, void*) {
    if (wasFullscreen && !change->isFullscreen) {
        webQueueEvent(keyEvent(true, KEY_ESCAPE));
        webQueueEvent(keyEvent(false, KEY_ESCAPE));
    }
    wasFullscreen = change->isFullscreen;
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    int width = 0, height = 0;
    if (webRefitCanvas(&width, &height)) webQueueEvent(resizedEvent(width, height));
    return EM_FALSE;
}

bool isInput(const PlatformEvent& event) {
    return event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp ||
           event.kind == EventKind::LeftButtonDown;
}

}  // namespace

void webStartListening() {
    waiting.clear();
    wasFullscreen = webInFullscreen();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, onKey);
    emscripten_set_mousedown_callback(document, nullptr, EM_FALSE, onMouseDown);
    emscripten_set_fullscreenchange_callback(document, nullptr, EM_FALSE, onFullscreenChange);
    emscripten_set_resize_callback(window, nullptr, EM_FALSE, onResize);
}

void webStopListening() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_fullscreenchange_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(window, nullptr, EM_FALSE, nullptr);
    waiting.clear();
}

void webQueueEvent(const PlatformEvent& event) { waiting.push_back(event); }

void webDropInput() { waiting.erase(std::remove_if(waiting.begin(), waiting.end(), isInput), waiting.end()); }

// The page has no window class: its canvas is there already.
bool nativeRegisterClass() { return true; }

bool nativeUnregisterClass() { return true; }

bool platformNextEvent(PlatformEvent* out) {
    if (waiting.empty()) return pumpTakeQuit(out);
    *out = waiting.front();
    waiting.pop_front();
    pumpDeliver(*out);  // nothing the handler leaves is the page's to do
    return true;
}

void platformPostQuit(int exitCode) { pumpPostQuit(exitCode); }
