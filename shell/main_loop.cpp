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
#include "platform/platform.h"

#include "music/music.h"
#include "shell/clock.h"
#include "shell/frame_stats.h"
#include "shell/picture.h"
#include "shell/state.h"
#include "shell/window.h"
#include "script/startup_table.h"
#include "timeline/tracks.h"

#include <cstdio>

namespace {

// Sound frames per clock unit: the music's rate over hundredths of a second.
constexpr int64_t soundFramesPerClockUnit = soundRate / 100;
static_assert(soundRate % 100 == 0, "a clock unit holds a whole number of sound frames");

bool askedForFullscreen(const PlayerOptions& options) {
    if (options.screen != ScreenChoice::Ask) return options.screen == ScreenChoice::Fullscreen;
    platformExitOnInterrupt(true);
    const bool no = platformAskYesNo("Are you fullscreen ?", windowTitle, DialogIcon::Question) == DialogAnswer::No;
    platformExitOnInterrupt(false);
    return !no;
}

// Starts the music heard from clock unit `start`. Without a sound device the
// production does not run: one line on standard output and status 1. A module that
// does not load leaves it silent.
void startSound(int32_t start) {
    if (startMusic(start * soundFramesPerClockUnit) != PlayerStatus::NoDevice) return;
    std::fputs("Sound init failed.\n", stdout);
    std::fflush(stdout);
    platformExit(1);
}

// The clock reads `start` now, and the music (when it plays) is heard from there.
void beginAt(int32_t start, const PlayerOptions& options, bool again) {
    if (options.sound) {
        if (again)
            restartMusic(start * soundFramesPerClockUnit);
        else
            startSound(start);
    }
    shellState.clockStart = clockNow() - start;
}

}  // namespace

int runProduction(const PlayerOptions& options) {
    platformCatchInterrupts();
    shellState.fullscreen = askedForFullscreen(options);
    // A window that cannot be created ends the program with a failure status.
    if (!createWindow(windowTitle, options.width, options.height, 32, shellState.fullscreen)) return 1;
    if (options.sizeGiven) fitPicture(options.width, options.height);
    startUp();
    if (options.start > 0) {
        // The frames before the start run unseen, as the capture's lead-in does; the
        // clock then counts from the start, with the music already there.
        stepUpTo(options.start, leadInFramesPerSecond, [](int64_t) { return !platformInterruption(); });
        beginAt(options.start, options, false);
    } else if (options.sound) {
        startSound(0);  // the plain start: the clock started with start-up, before the music
    }

    FrameStats stats;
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
        if (shellState.active) {
            if (!(productionTime() < productionEnd())) {
                if (options.loop) {
                    rewindContent();
                    beginAt(0, options, true);
                } else if (options.stats) {
                    printFrameStats(stats);  // the frame ends the process
                }
            }
            renderFrame(productionTime());
            paintPictureBars();
            if (options.stats) countFrame(&stats);
        } else if (options.stats) {
            skipFrame(&stats);  // minimised: the time away is no frame's
        }
        if (shellState.keys[KEY_ESCAPE] || escapeTaken) break;
        platformSwapBuffers(shellState.device);
    }
    destroyWindow();
    if (options.stats) printFrameStats(stats);
    if (platformInterruption()) return platformInterruptedStatus();
    return static_cast<int>(message.wParam);
}
