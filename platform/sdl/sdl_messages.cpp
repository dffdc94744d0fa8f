// SDL events as the production's events, delivered to the window's handler.
#include "platform/event_pump.h"
#include "platform/events.h"
#include "platform/native_window.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace {

// Letters, digits and F1 to F12 are consecutive in SDL's key codes, so an offset maps each run:
// SDLK_c gives 'C', SDLK_F5 gives 0x74. The result 0 means no key, and translate turns it into an
// Other event.
uint8_t virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint8_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(0x70 + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE: return KEY_ESCAPE;
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_RETURN: return 0x0D;
        case SDLK_SPACE: return 0x20;
        case SDLK_LEFT: return 0x25;
        case SDLK_UP: return 0x26;
        case SDLK_RIGHT: return 0x27;
        case SDLK_DOWN: return 0x28;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 0x11;
        case SDLK_LALT:
        case SDLK_RALT: return 0x12;
        default: return 0;  // keys the production never looks at
    }
}

// Translates one SDL event; false for events that carry nothing for the production.
bool translate(const SDL_Event& event, PlatformEvent* out) {
    switch (event.type) {
        case SDL_QUIT:  // a termination signal: close as the user would
            *out = eventOf(EventKind::Close);
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: *out = eventOf(EventKind::Close); return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    // With no current window, w and h stay 0 and the event reports a size of 0 x
                    // 0.
                    if (NativeWindow* window = sdlCurrentWindow()) nativeDrawableSize(window, &w, &h);
                    // The classic message carried 16 bits of each.
                    *out = resizedEvent(w & 0xFFFF, h & 0xFFFF);
                    return true;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                // Hiding counts as minimising, and showing below counts as restoring: the flag is
                // true while the window is out of sight.
                case SDL_WINDOWEVENT_HIDDEN: *out = activatedEvent(true); return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: *out = activatedEvent(false); return true;
                // Window events without a meaning here still return true, so platformNextEvent
                // delivers them as Other and returns instead of polling on.
                default: *out = eventOf(EventKind::Other); return true;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const uint8_t key = virtualKey(event.key.keysym.sym);
            *out = key ? keyEvent(event.type == SDL_KEYDOWN, key) : eventOf(EventKind::Other);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            *out = event.button.button == SDL_BUTTON_LEFT ? leftClickEvent() : eventOf(EventKind::Other);
            return true;
        default: return false;
    }
}

}  // namespace

bool nativeRegisterClass() { return true; }

bool nativeUnregisterClass() { return true; }

// Takes SDL events until one translates, hands that one to pumpDeliver and returns it in *out, so
// the handler has already run when the caller sees the event. At most one event is delivered per
// call.
bool platformNextEvent(PlatformEvent* out) {
    SDL_Event event;
    if (sdlEnsureVideo()) {
        while (SDL_PollEvent(&event)) {
            // Event types that translate refuses are dropped here without ending the call; *out is
            // not written for them.
            if (!translate(event, out)) continue;
            // Unhandled screen-saver and power commands would let the screen saver run.
            if (!pumpDeliver(*out) && out->kind == EventKind::SystemCommand && out->command != SystemCommand::Other)
                SDL_EnableScreenSaver();
            return true;
        }
    }
    // Reached only when SDL's queue is empty or video could not start, so a posted quit waits
    // until the pending events have been delivered.
    return pumpTakeQuit(out);
}

void platformPostQuit(int exitCode) { pumpPostQuit(exitCode); }
