// The entry and the busy loop: all waiting messages, then one frame, then the
// Escape test, then the swap.
#include "shell/production.h"

#include "music/music.h"
#include "shell/clock.h"
#include "shell/state.h"
#include "shell/window.h"

int runProduction() {
    if (platformAskYesNo("Are you fullscreen ?", windowTitle, DialogIcon::Question) == DialogAnswer::No)
        shellState.fullscreen = false;
    // A window that cannot be created ends the program with a failure status.
    if (!createWindow(windowTitle, 640, 480, 32, shellState.fullscreen)) return 1;
    startUp();
    startMusic();

    WindowMessage message = {};
    for (;;) {
        if (platformPeekMessage(&message)) {
            if (message.message == MSG_QUIT) break;
            platformDispatchMessage(message);
            continue;
        }
        if (shellState.active) renderFrame(productionTime());
        if (shellState.keys[KEY_ESCAPE]) break;
        platformSwapBuffers(shellState.device);
    }
    destroyWindow();
    return static_cast<int>(message.wParam);
}
