// The entry and the busy loop: all waiting messages, then one frame, then the
// Escape test, then the swap.
//
// Escape is seen by its key-down as well as by the key state: a tap shorter than
// a frame brings its key-down and key-up in the same batch of messages, and the
// key state alone, looked at after both were taken, would never show it.
//
// SIGINT and SIGTERM (and SIGHUP) end the production through the same teardown
// as Escape, and the status says which signal it was (128 + its number). While
// the question waits there is nothing to restore yet: a signal ends the process
// at once.
#include "shell/production.h"

#include "platform/interrupts.h"

#include "music/music.h"
#include "shell/clock.h"
#include "shell/state.h"
#include "shell/window.h"

int runProduction() {
    platformCatchInterrupts();
    platformExitOnInterrupt(true);
    if (platformAskYesNo("Are you fullscreen ?", windowTitle, DialogIcon::Question) == DialogAnswer::No)
        shellState.fullscreen = false;
    platformExitOnInterrupt(false);
    // A window that cannot be created ends the program with a failure status.
    if (!createWindow(windowTitle, 640, 480, 32, shellState.fullscreen)) return 1;
    startUp();
    startMusic();

    WindowMessage message = {};
    bool escapeTaken = false;  // a key-down of Escape came since the last frame
    for (;;) {
        if (platformPeekMessage(&message)) {
            if (message.message == MSG_QUIT) break;
            if (message.message == MSG_KEYDOWN && (message.wParam & 0xFF) == KEY_ESCAPE) escapeTaken = true;
            platformDispatchMessage(message);
            continue;
        }
        if (platformInterruption()) break;
        if (shellState.active) renderFrame(productionTime());
        if (shellState.keys[KEY_ESCAPE] || escapeTaken) break;
        platformSwapBuffers(shellState.device);
    }
    destroyWindow();
    if (platformInterruption()) return platformInterruptedStatus();
    return static_cast<int>(message.wParam);
}
