// The window procedure and the viewport that follows the window's size.
#include "shell/window.h"

#include "shell/picture.h"
#include "shell/state.h"
#include "timeline/views.h"

intptr_t windowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case MSG_SIZE:
            resizePicture(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
            return 0;
        case MSG_ACTIVATE:
            shellState.active = ((wParam >> 16) & 0xFFFF) == 0;  // high word set: minimised
            return 0;
        case MSG_CLOSE: platformPostQuitMessage(0); return 0;
        case MSG_KEYDOWN: shellState.keys[wParam & 0xFF] = true; return 0;
        case MSG_KEYUP: shellState.keys[wParam & 0xFF] = false; return 0;
        case MSG_SYSCOMMAND:
            // Swallowed: no screen saver and no monitor power-down while the production runs.
            if (wParam == SYS_SCREENSAVE || wParam == SYS_MONITORPOWER) return 0;
            break;
        case MSG_LBUTTONDOWN:
            if (shellState.fullscreen) platformPostQuitMessage(0);
            return 0;
        default: break;
    }
    return platformDefaultWindowProcedure(window, message, wParam, lParam);
}
