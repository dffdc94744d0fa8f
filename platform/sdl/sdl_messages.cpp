// SDL events as window messages, the registered window procedure, the quit message.
#include "platform/message_pump.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace {

// Letters, digits and function keys map by their offset within a contiguous run of SDL codes:
// SDLK_c gives 'A' + 2 = 0x43 and SDLK_F5 gives 0x70 + 4 = 0x74. A result of 0 means no mapping,
// which translate turns into MSG_OTHER.
uintptr_t virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uintptr_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uintptr_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<uintptr_t>(key - SDLK_F1);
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
        // Left and right modifiers share one code, so the window procedure cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 0x11;
        case SDLK_LALT:
        case SDLK_RALT: return 0x12;
        default: return 0;  // keys the production never looks at
    }
}

// Minimised gives wParam 0x10000 (inactive, high word 1); otherwise wParam is 1 (active, high word
// 0).
WindowMessage activation(PlatformWindow* window, bool minimised) {
    // Low word: 1 = active, 0 = inactive; high word: non-zero when minimised.
    uintptr_t wParam = minimised ? (uintptr_t{1} << 16) : 1;
    return {window, MSG_ACTIVATE, wParam, 0};
}

// Translates one SDL event; false for events that carry nothing for the production.
bool translate(const SDL_Event& event, WindowMessage* out) {
    // None before the window is created and after it is destroyed; messages translated then carry
    // a null window.
    PlatformWindow* window = sdlCurrentWindow();
    switch (event.type) {
        case SDL_QUIT:  // a termination signal: close as the user would
            *out = {window, MSG_CLOSE, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: *out = {window, MSG_CLOSE, 0, 0}; return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    // The size is asked of the drawable because the event's own figures are in
                    // window units, which can differ from pixels on high-density displays. With no
                    // window it stays 0 by 0.
                    if (window) platformDrawableSize(window, &w, &h);
                    // 640 by 480 packs to 0x01E00280; the masks keep either value from spilling
                    // into the other's word.
                    intptr_t packed = static_cast<intptr_t>((static_cast<uint32_t>(h) & 0xFFFF) << 16 |
                                                            (static_cast<uint32_t>(w) & 0xFFFF));
                    *out = {window, MSG_SIZE, 0, packed};
                    return true;
                }
                // Hiding counts as minimising, and showing as restoring.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: *out = activation(window, true); return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: *out = activation(window, false); return true;
                default: *out = {window, MSG_OTHER, 0, 0}; return true;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uintptr_t key = virtualKey(event.key.keysym.sym);
            uint32_t message = event.type == SDL_KEYDOWN ? MSG_KEYDOWN : MSG_KEYUP;
            *out = key ? WindowMessage{window, message, key, 0} : WindowMessage{window, MSG_OTHER, 0, 0};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // A click at x 100, y 50 packs to 0x00320064.
                intptr_t packed = static_cast<intptr_t>((static_cast<uint32_t>(event.button.y) & 0xFFFF) << 16 |
                                                        (static_cast<uint32_t>(event.button.x) & 0xFFFF));
                *out = {window, MSG_LBUTTONDOWN, 1, packed};
                return true;
            }
            *out = {window, MSG_OTHER, 0, 0};
            return true;
        // The false makes platformPeekMessage go on polling, and out is left untouched.
        default: return false;
    }
}

}  // namespace

bool platformRegisterWindowClass(WindowProcedure procedure) { return pumpRegister(procedure); }

bool platformUnregisterWindowClass() { return pumpUnregister(); }

bool platformPeekMessage(WindowMessage* out) {
    SDL_Event event;
    // With no display the SDL queue is skipped, yet a posted quit still gets through.
    if (sdlEnsureVideo()) {
        while (SDL_PollEvent(&event)) {
            if (translate(event, out)) return true;
        }
    }
    // Reached only once SDL has no more events to give, which keeps the quit message behind them.
    return pumpTakeQuit(out);
}

intptr_t platformDispatchMessage(const WindowMessage& message) { return pumpDispatch(message); }

// MSG_CLOSE does nothing here but return 0, so the window procedure must act on it itself. To keep
// the screen saver off, it must also handle the two commands below without passing them on.
intptr_t platformDefaultWindowProcedure(PlatformWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
    // Unhandled screen-saver and power commands would let the screen saver run.
    if (message == MSG_SYSCOMMAND && (wParam == SYS_SCREENSAVE || wParam == SYS_MONITORPOWER)) SDL_EnableScreenSaver();
    return 0;
}

void platformPostQuitMessage(int exitCode) { pumpPostQuit(exitCode); }
