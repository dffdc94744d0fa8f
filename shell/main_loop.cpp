// The entry and the busy loop, as a step a host calls again and again: all
// waiting events, then one frame, then the Escape test, then the swap. The
// native loop calls the step without pause; a host that calls it once per
// animation frame gets the same ends and statuses.
//
// Escape is seen by its key-down as well as by the key state: a tap shorter than
// a frame brings its key-down and key-up in the same batch of events, and the
// key state alone, looked at after both were taken, would never show it.
//
// SIGINT and SIGTERM (and SIGHUP) end the production through the same teardown
// as Escape, and the status says which signal it was (128 + its number). While a
// box waits there is nothing to restore: the platform ends the process at once.
#include "shell/production.h"

#include "platform/check.h"
#include "platform/interrupts.h"
#include "platform/platform.h"

#include "music/music.h"
#include "render/render.h"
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
    return platformAskYesNo("Are you fullscreen ?", windowTitle, DialogIcon::Question) != DialogAnswer::No;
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

// Why the window did not open, on standard error: the box said it to the viewer,
// and a script that started the program hears it here.
void explainOpenFailure(OpenStep failed, const PlayerOptions& options) {
    if (failed == OpenStep::FullscreenRefused && !fallbackDeclined()) return;  // no box: the platform said why
    if (failed == OpenStep::FullscreenRefused)
        std::fprintf(stderr,
                     "isoline: the display has no %dx%d mode at 32 bits per pixel, and the window offered instead "
                     "was declined; --windowed runs in a window without asking\n",
                     options.width, options.height);
    else
        std::fprintf(stderr, "isoline: the window cannot be opened: %s\n", openFailureText(failed));
}

}  // namespace

bool beginProduction(const PlayerOptions& options, int* status) {
    ISOLINE_ASSERT(!shellState.loop.running, "one run at a time: endProduction ends the one before");
    platformCatchInterrupts();
    ShellState::Loop& loop = shellState.loop;
    loop.options = options;
    loop.lastStatus = 0;
    loop.escapeTaken = false;
    // The backend is chosen before its context exists, and only once the choice can
    // be honoured: a build without GL ES 3 says so before anything is asked or opened.
    if (!renderUseBackend(options.renderer)) {
        std::fprintf(stderr, "isoline: --renderer gles3 is not built in this program (GL ES 3 is Linux only)\n");
        *status = 1;
        return false;
    }
    shellState.fullscreen = askedForFullscreen(options);
    // A window that cannot be created ends the program with a failure status.
    OpenStep failed = OpenStep::None;
    if (!createWindow(windowTitle, options.width, options.height, 32, shellState.fullscreen, &failed,
                      options.renderer == RenderBackend::Gles3 ? GlApi::Es3 : GlApi::DesktopGl)) {
        explainOpenFailure(failed, options);
        *status = 1;
        return false;
    }
    loop.running = true;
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
    loop.stats = FrameStats{};
    return true;
}

StepResult stepProduction() {
    ShellState::Loop& loop = shellState.loop;
    ISOLINE_ASSERT(loop.running, "a step comes after beginProduction opened the window and before endProduction");
    PlatformEvent event;
    while (platformNextEvent(&event)) {
        loop.lastStatus = event.status;
        if (event.kind == EventKind::Quit) return {StepVerdict::Quit, 0};
        if (event.kind == EventKind::KeyDown && event.key == KEY_ESCAPE) loop.escapeTaken = true;
    }
    if (platformInterruption()) return {StepVerdict::Quit, 0};
    if (shellState.active) {
        if (!(productionTime() < productionEnd())) {
            if (loop.options.loop) {
                rewindContent();
                beginAt(0, loop.options, true);
            } else {
                // The end: no teardown, the host leaves at once.
                loop.running = false;
                if (loop.options.stats) printFrameStats(loop.stats);
                return {StepVerdict::Finished, 0};
            }
        }
        renderFrame(productionTime());
        paintPictureBars();
        if (loop.options.stats) countFrame(&loop.stats);
    } else if (loop.options.stats) {
        skipFrame(&loop.stats);  // minimised: the time away is no frame's
    }
    if (shellState.keys[KEY_ESCAPE] || loop.escapeTaken) return {StepVerdict::Quit, 0};
    platformSwapBuffers(shellState.window);
    return {StepVerdict::GoOn, 0};
}

int endProduction() {
    ShellState::Loop& loop = shellState.loop;
    ISOLINE_ASSERT(loop.running, "endProduction follows a step that said Quit, once");
    loop.running = false;
    // The window goes first, then the music: the shell owns both, and the desktop
    // has its own mode back while the player's thread is joined.
    destroyWindow();
    stopMusic();
    if (loop.options.stats) printFrameStats(loop.stats);
    if (platformInterruption()) return platformInterruptedStatus();
    return loop.lastStatus;
}

void restartProduction(int32_t start) {
    ShellState::Loop& loop = shellState.loop;
    ISOLINE_ASSERT(shellState.window != nullptr, "a restart keeps the window the first run opened");
    ISOLINE_ASSERT(start >= 0 && start < productionEnd(), "a run starts before the production's end");
    rewindContent();
    for (bool& held : shellState.keys) held = false;
    loop.escapeTaken = false;
    loop.lastStatus = 0;
    loop.running = true;
    if (start > 0) stepUpTo(start, leadInFramesPerSecond, [](int64_t) { return !platformInterruption(); });
    beginAt(start, loop.options, true);
    loop.stats = FrameStats{};
}

int runProduction(const PlayerOptions& options) {
    int status = 0;
    if (!beginProduction(options, &status)) return status;
    StepResult step;
    do {
        step = stepProduction();
    } while (step.verdict == StepVerdict::GoOn);
    // The production's end leaves at once, without teardown (the platform still
    // gives the desktop its own mode back).
    if (step.verdict == StepVerdict::Finished) platformExit(step.status);
    return endProduction();
}
