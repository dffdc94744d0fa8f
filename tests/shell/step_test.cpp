// The frame as a step: a host that calls stepProduction once per animation frame,
// adding the viewer's input between calls, ends the run as the native busy loop
// does, with the same status, the same frames and the same teardown (or none, at
// the production's end). Driven by the headless backend's scripted viewer.
#include "music/music.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

bool logged(const std::string& line) {
    return std::find(headlessRecord.log.begin(), headlessRecord.log.end(), line) != headlessRecord.log.end();
}

// Input that arrives before step `step` (1 for the first): an event, or a signal.
struct Input {
    int step;
    PlatformEvent event;
    int signal = 0;  // raised instead of the event when not 0
};

struct Case {
    const char* what;
    DialogAnswer answer;  // to the full-screen question
    uint32_t millisecondsPerSwap;
    std::vector<Input> inputs;
    StepVerdict verdict;  // how the last step came out
    int status;
    int steps;  // steps taken, the last one included
};

void deliver(const Input& input) {
    if (input.signal)
        raise(input.signal);
    else
        headlessScript.events.push_back(input.event);
}

void prepare(const Case& c) {
    headlessReset();
    shellState = ShellState{};
    timelineState.productionEnd = 0;
    headlessScript.answers = {c.answer};
    headlessScript.millisecondsPerSwap = c.millisecondsPerSwap;
}

struct Outcome {
    StepVerdict verdict = StepVerdict::GoOn;
    int status = -1;
    int steps = 0;
    int swaps = 0;
    bool tornDown = false;
};

// A host that owns the frame: it calls the step once per animation frame and
// hands the viewer's input over between calls.
Outcome hostDriven(const Case& c) {
    prepare(c);
    Outcome out;
    EXPECT_TRUE(beginProduction(PlayerOptions{}, &out.status));
    StepResult step;
    do {
        ++out.steps;
        for (const Input& input : c.inputs)
            if (input.step == out.steps) deliver(input);
        step = stepProduction();
    } while (step.verdict == StepVerdict::GoOn && out.steps < 1000);
    out.verdict = step.verdict;
    out.status = step.verdict == StepVerdict::Quit ? endProduction() : step.status;
    if (step.verdict == StepVerdict::Finished) stopMusic();  // what leaving the process would do
    out.swaps = headlessRecord.swaps;
    out.tornDown = logged("destroy window");
    return out;
}

// The native loop with the same input, handed over at the swap that ends the step
// before (swap 1 is start-up's black screen).
Outcome native(const Case& c) {
    prepare(c);
    headlessScript.onSwap = [&c](int swap) {
        for (const Input& input : c.inputs)
            if (input.step == swap) deliver(input);
    };
    Outcome out;
    try {
        out.status = runProduction();
        out.verdict = StepVerdict::Quit;
    } catch (const HeadlessExit& exit) {
        out.status = exit.status;
        out.verdict = StepVerdict::Finished;
        stopMusic();  // the process would have ended with it
    }
    out.swaps = headlessRecord.swaps;
    out.tornDown = logged("destroy window");
    return out;
}

}  // namespace

TEST(Step, AHostDrivingTheStepEndsAsTheBusyLoopDoes) {
    const Case cases[] = {
        {"Escape", DialogAnswer::No, 40, {{3, keyEvent(true, KEY_ESCAPE)}}, StepVerdict::Quit, 27, 3},
        {"closing the window", DialogAnswer::No, 40, {{2, eventOf(EventKind::Close)}}, StepVerdict::Quit, 0, 2},
        {"a click in full screen", DialogAnswer::Yes, 40, {{4, leftClickEvent()}}, StepVerdict::Quit, 0, 4},
        {"a click in a window, later Escape",
         DialogAnswer::No,
         40,
         {{2, leftClickEvent()}, {5, keyEvent(true, KEY_ESCAPE)}},
         StepVerdict::Quit,
         27,
         5},
        {"Escape, then a key behind it",
         DialogAnswer::No,
         40,
         {{2, keyEvent(true, KEY_ESCAPE)}, {2, keyEvent(true, 'A')}},
         StepVerdict::Quit,
         'A',
         2},
        {"SIGTERM", DialogAnswer::Yes, 40, {{3, {}, SIGTERM}}, StepVerdict::Quit, 143, 3},
        // 2 s a frame: frames at 0, 2, ... 172 s, and the step at 174 s finds the end.
        {"the production's end", DialogAnswer::Yes, 2000, {}, StepVerdict::Finished, 0, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome host = hostDriven(c);
        EXPECT_EQ(host.verdict, c.verdict);
        EXPECT_EQ(host.status, c.status);
        EXPECT_EQ(host.steps, c.steps);
        // Every step swaps but the one that ends the run; start-up swapped once.
        EXPECT_EQ(host.swaps, c.steps);
        // The end tears nothing down; every other way out closes the window.
        EXPECT_EQ(host.tornDown, c.verdict == StepVerdict::Quit);
        EXPECT_FALSE(logged("exit 0"));  // the step returned: the host decides how to leave
        if (c.verdict == StepVerdict::Quit) {
            EXPECT_FALSE(headlessRecord.displayModeChanged);
        }

        const Outcome loop = native(c);
        EXPECT_EQ(loop.verdict, host.verdict);
        EXPECT_EQ(loop.status, host.status);
        EXPECT_EQ(loop.swaps, host.swaps);
        EXPECT_EQ(loop.tornDown, host.tornDown);
        // The busy loop leaves at the end through the platform, which restores the desktop.
        if (c.verdict == StepVerdict::Finished) {
            EXPECT_FALSE(headlessRecord.displayModeChanged);
        }
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    headlessReset();
}

// A window that cannot open leaves nothing to step: begin says so with status 1.
TEST(Step, BeginFailsWithStatusOneWhenNoWindowOpens) {
    headlessReset();
    shellState = ShellState{};
    headlessScript.answers = {DialogAnswer::No};
    headlessFail(PlatformStep::CreateWindow);
    int status = -1;
    EXPECT_FALSE(beginProduction(PlayerOptions{}, &status));
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(shellState.loop.running);
    headlessReset();
}

// The shell owns the music, not the window: closing the window leaves it playing,
// and the run's end closes the window first, then stops the music.
TEST(Step, TheEndStopsTheMusicAfterTheWindow) {
    headlessReset();
    headlessAudioReset();
    shellState = ShellState{};
    timelineState.productionEnd = 0;
    headlessScript.answers = {DialogAnswer::No};
    int status = -1;
    ASSERT_TRUE(beginProduction(PlayerOptions{}, &status));
    ASSERT_TRUE(headlessAudio.open);
    headlessScript.events = {eventOf(EventKind::Close)};
    ASSERT_EQ(stepProduction().verdict, StepVerdict::Quit);
    static bool windowOpenAtTheMusicsStop;
    windowOpenAtTheMusicsStop = true;
    headlessAudio.onClose = [] { windowOpenAtTheMusicsStop = headlessRecord.windowExists; };
    EXPECT_EQ(endProduction(), 0);
    EXPECT_FALSE(windowOpenAtTheMusicsStop);
    EXPECT_FALSE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.closes, 1);

    // The window's own teardown leaves the music alone.
    headlessReset();
    headlessAudioReset();
    shellState = ShellState{};
    headlessScript.answers = {DialogAnswer::No};
    ASSERT_TRUE(beginProduction(PlayerOptions{}, &status));
    destroyWindow();
    EXPECT_FALSE(headlessRecord.windowExists);
    EXPECT_TRUE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.closes, 0);
    stopMusic();
    shellState.loop.running = false;
    headlessReset();
    headlessAudioReset();
}

#if defined(ISOLINE_CHECKED)
// The run's order and the window's contract, kept by the checked builds.
TEST(StepDeathTest, BrokenOrderEndsWithTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fresh = [] {
        headlessReset();
        shellState = ShellState{};
        timelineState.productionEnd = 0;
    };
    fresh();
    EXPECT_DEATH(stepProduction(), "a step comes after beginProduction");
    EXPECT_DEATH(endProduction(), "endProduction follows a step that said Quit");
    EXPECT_DEATH(renderFrame(0.0f), "frames end before the production's end");
    EXPECT_DEATH(stepFrame(0.0f), "steps end before the production's end");
    EXPECT_DEATH(platformOpenWindow(WindowDescription{}), "a window needs a handler");
    WindowDescription empty;
    empty.handler = [](const PlatformEvent&) { return true; };
    empty.width = 0;
    EXPECT_DEATH(platformOpenWindow(empty), "the client size is above 0 by 0");
    shellState.loop.running = true;
    EXPECT_DEATH(
        {
            int status = 0;
            beginProduction(PlayerOptions{}, &status);
        },
        "one run at a time");
    fresh();
}
#endif
