// The busy loop's order and the exit statuses, driven by the headless backend's
// scripted viewer: messages are queued, the clock advances per swap, and each
// swap lets the test look at the frame and add input.
#include "platform/headless/headless.h"
#include "render/render.h"
#include "shell/clock.h"
#include "shell/production.h"
#include "shell/state.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

bool isRed(int x, int y) {
    unsigned char rgba[4] = {};
    renderReadPixels(x, y, 1, 1, rgba);
    return rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 0;
}

// The test paints the frame red after a swap; a frame drawn since covers it.
bool frameDrawnAtCentre() { return !isRed(320, 240); }

void paintRed() {
    renderDisable(RenderSwitch::ScissorTest);
    renderClearColour(1, 0, 0, 1);
    renderClear(RenderColourBuffer);
}

bool logged(const std::string& line) {
    return std::find(headlessRecord.log.begin(), headlessRecord.log.end(), line) != headlessRecord.log.end();
}

class Loop : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        shellState = ShellState{};
        shellState.clockStart = 0;
        timelineState.productionEnd = 0;
    }
    void TearDown() override { headlessReset(); }

    // Runs the production to its end or its quit; returns the exit status either way.
    static int run(bool* endedByItself = nullptr) {
        try {
            int status = runProduction();
            if (endedByItself) *endedByItself = false;
            return status;
        } catch (const HeadlessExit& exit) {
            if (endedByItself) *endedByItself = true;
            return exit.status;
        }
    }
};

}  // namespace

TEST_F(Loop, AnsweringNoOpensAWindowAndAskedOnce) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.events = {eventOf(EventKind::Close)};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(headlessRecord.log.front(), "ask isoline: Are you fullscreen ? [question]");
    EXPECT_TRUE(logged("create window isoline 640x480 normal"));
}

TEST_F(Loop, AnyAnswerButNoAsksForFullScreen) {
    for (DialogAnswer answer : {DialogAnswer::Yes, DialogAnswer::Failed}) {
        SetUp();
        headlessScript.answers = {answer};
        headlessScript.events = {leftClickEvent()};  // full screen: a click quits
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(logged("create window isoline 640x480 popup"));
        EXPECT_TRUE(logged("destroy window"));
        EXPECT_FALSE(headlessRecord.displayModeChanged);
    }
}

TEST_F(Loop, AllWaitingMessagesComeBeforeTheFrame) {
    headlessScript.answers = {DialogAnswer::No};
    // Swap 1 is start-up's black screen; swap 2 ends the first loop pass.
    headlessScript.events = {resizedEvent(320, 200), keyEvent(true, 'A')};
    bool sawFrame = false;
    headlessScript.onSwap = [&](int swap) {
        if (swap == 1) {
            unsigned char rgba[4] = {};
            renderReadPixels(320, 240, 1, 1, rgba);
            EXPECT_EQ(rgba[0] | rgba[1] | rgba[2], 0);  // black while content is built
            EXPECT_FALSE(shellState.keys['A']);
            paintRed();
        }
        if (swap == 2) {
            sawFrame = true;
            EXPECT_EQ(windowWidth(), 320);  // both messages were handled first
            EXPECT_TRUE(shellState.keys['A']);
            EXPECT_FALSE(isRed(100, 100));  // the frame was drawn
            headlessScript.events.push_back(eventOf(EventKind::Close));
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(sawFrame);
    EXPECT_EQ(headlessRecord.swaps, 2);
}

TEST_F(Loop, EscapeEndsAfterTheFrameBeforeTheSwap) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.onSwap = [](int swap) {
        if (swap == 3) headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
    };
    bool endedByItself = true;
    // The status is the word parameter of the last message taken: Escape's key code.
    EXPECT_EQ(run(&endedByItself), KEY_ESCAPE);
    EXPECT_FALSE(endedByItself);
    EXPECT_EQ(headlessRecord.swaps, 3);
    EXPECT_TRUE(logged("unregister class"));  // the teardown ran
}

TEST_F(Loop, MinimisedDrawsNothingButSwapsAndTheClockRuns) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.millisecondsPerSwap = 100;
    int framesWhileMinimised = 0;
    headlessScript.onSwap = [&](int swap) {
        if (swap == 2) headlessScript.events.push_back(activatedEvent(true));
        if (swap >= 3 && swap <= 6) {
            if (swap > 3 && frameDrawnAtCentre()) framesWhileMinimised++;
            paintRed();
        }
        if (swap == 6) headlessScript.events.push_back(activatedEvent(false));
        if (swap == 7) {
            EXPECT_TRUE(frameDrawnAtCentre());   // restored: frames again
            EXPECT_GE(productionTime(), 50.0f);  // five swaps of 100 ms went by
            headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
        }
    };
    run();
    EXPECT_EQ(framesWhileMinimised, 0);
    EXPECT_EQ(headlessRecord.swaps, 7);
}

TEST_F(Loop, MinimisedEscapeStillEnds) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.events = {activatedEvent(true), keyEvent(true, KEY_ESCAPE)};
    EXPECT_EQ(run(), KEY_ESCAPE);
    EXPECT_EQ(headlessRecord.swaps, 1);  // only start-up's swap
}

// Escape's code is the status only when its key-down is the last message taken: what
// waited behind it in the same batch is taken before the loop tests the key. A tap
// shorter than a frame brings Escape's key-up in the same batch: the key-down
// still ends the production.
TEST_F(Loop, EscapeGivesTheWordParameterOfTheLastMessageTaken) {
    const struct {
        const char* behind;
        std::vector<PlatformEvent> messages;
        int status;
    } cases[] = {
        {"nothing", {}, 27},
        {"another key", {keyEvent(true, 'A')}, 65},
        {"a click in a window", {leftClickEvent()}, 1},
        {"a mouse movement", {eventOf(EventKind::Other)}, 0},
        {"its own key-up", {keyEvent(false, KEY_ESCAPE)}, 27},
        {"its key-up, then a mouse movement", {keyEvent(false, KEY_ESCAPE), eventOf(EventKind::Other)}, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        headlessScript.answers = {DialogAnswer::No};
        headlessScript.events = {keyEvent(true, KEY_ESCAPE)};
        for (const PlatformEvent& m : c.messages) headlessScript.events.push_back(m);
        EXPECT_EQ(run(), c.status) << "behind Escape: " << c.behind;
        EXPECT_EQ(headlessRecord.swaps, 1) << c.behind;  // ended by the first loop's Escape test
    }
}

// A tap within one frame, in the middle of the run: key-down and key-up arrive
// while a frame is drawn, and the next batch ends the production.
TEST_F(Loop, EscapeTappedWithinOneFrameEnds) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.onSwap = [](int swap) {
        if (swap == 3) {
            headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
            headlessScript.events.push_back(keyEvent(false, KEY_ESCAPE));
        }
    };
    bool endedByItself = true;
    EXPECT_EQ(run(&endedByItself), KEY_ESCAPE);
    EXPECT_FALSE(endedByItself);
    EXPECT_EQ(headlessRecord.swaps, 3);
    EXPECT_TRUE(logged("unregister class"));
}

// SIGINT, SIGTERM and SIGHUP end the production through the teardown Escape takes,
// with a status that names the signal.
TEST_F(Loop, SignalsEndThroughTheTeardown) {
    const struct { int signal, status; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        SetUp();
        headlessScript.answers = {DialogAnswer::Yes};
        headlessScript.onSwap = [&](int swap) {
            if (swap == 2) raise(c.signal);
        };
        bool endedByItself = true;
        EXPECT_EQ(run(&endedByItself), c.status) << strsignal(c.signal);
        EXPECT_FALSE(endedByItself);
        EXPECT_EQ(headlessRecord.swaps, 2) << strsignal(c.signal);
        EXPECT_TRUE(logged("unregister class"));
        EXPECT_FALSE(headlessRecord.displayModeChanged);  // the desktop's mode is back
    }
    // The handlers stay: put the defaults back for the rest of this process.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
}

TEST_F(Loop, ClickInAWindowDoesNotQuit) {
    headlessScript.answers = {DialogAnswer::No};
    headlessScript.events = {leftClickEvent()};
    headlessScript.onSwap = [](int swap) {
        if (swap == 4) headlessScript.events.push_back(eventOf(EventKind::Close));
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(headlessRecord.swaps, 4);
}

TEST_F(Loop, TheEndLeavesWithStatusZeroWithoutTeardown) {
    headlessScript.answers = {DialogAnswer::Yes};
    headlessScript.millisecondsPerSwap = 2000;  // 2 s a frame: the whole run in 88 swaps
    bool endedByItself = false;
    EXPECT_EQ(run(&endedByItself), 0);
    EXPECT_TRUE(endedByItself);
    EXPECT_FLOAT_EQ(productionEnd(), 17376.0f);
    EXPECT_GE(productionTime(), 17376.0f);
    EXPECT_FALSE(logged("destroy window"));
    // The platform still gives the desktop its own mode and cursor back.
    EXPECT_FALSE(headlessRecord.displayModeChanged);
    EXPECT_FALSE(headlessRecord.cursorHidden);
    // The first frame at or past the end leaves: frames at 0, 200, ... 17200 are swapped
    // after the start-up swap; the one at 17400 ends the process.
    EXPECT_EQ(headlessRecord.swaps, 88);
}

TEST_F(Loop, ClockStartsAfterStartUp) {
    headlessScript.answers = {DialogAnswer::No};
    headlessSetMilliseconds(5000);  // a slow start-up does not shorten the production
    headlessScript.events = {eventOf(EventKind::Close)};
    run();
    EXPECT_EQ(shellState.clockStart, 500);
}

TEST_F(Loop, FailedWindowExitsWithStatusOne) {
    headlessScript.answers = {DialogAnswer::No};
    headlessFail(PlatformStep::CreateContext);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "isoline: the window cannot be opened: Can't Create A GL Rendering Context.\n");
    EXPECT_EQ(headlessRecord.log.back(), "message ERROR: Can't Create A GL Rendering Context. [exclamation]");
}

// The second box: a full-screen mode the display does not have. Declined, the
// program ends with 1 and says why on standard error, as the box said it to the
// viewer; when no box could be shown at all the platform has said why already.
TEST_F(Loop, DecliningTheFallbackWindowSaysWhy) {
    const struct {
        DialogAnswer answer;
        const char* said;  // on standard error; "" for nothing
    } cases[] = {
        {DialogAnswer::No,
         "isoline: the display has no 640x480 mode at 32 bits per pixel, and the window offered instead was "
         "declined; --windowed runs in a window without asking\n"},
        {DialogAnswer::Failed, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        headlessScript.answers = {DialogAnswer::Yes, c.answer};
        headlessFail(PlatformStep::SetFullscreenMode);
        testing::internal::CaptureStderr();
        const int status = run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(headlessRecord.log.back(), "message ERROR: Program Will Now Close. [stop]");
        EXPECT_FALSE(logged("create window isoline 640x480 popup"));
    }
}

// A box cannot poll: a signal caught before one is shown ends the program there
// with the signal's status. Here a teardown failure's box comes after SIGTERM,
// with the desktop's mode already back.
TEST_F(Loop, ASignalBeforeABoxEndsTheProgramAtTheBox) {
    headlessScript.answers = {DialogAnswer::Yes};
    headlessFail(PlatformStep::DestroyWindow);
    headlessScript.onSwap = [](int swap) {
        if (swap == 2) raise(SIGTERM);
    };
    bool endedByItself = false;
    EXPECT_EQ(run(&endedByItself), 143);
    EXPECT_TRUE(endedByItself);  // the platform ended it, not the loop's return
    EXPECT_EQ(headlessRecord.log.back(), "exit 143 at a box");
    EXPECT_FALSE(logged("message SHUTDOWN ERROR: Could Not Release hWnd. [information]"));
    EXPECT_FALSE(headlessRecord.displayModeChanged);
    signal(SIGTERM, SIG_DFL);
}
