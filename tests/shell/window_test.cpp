// Window creation, its failure checks in order, the teardown and the window procedure,
// on the headless backend with a real offscreen GL context.
#include "platform/headless/headless.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/views.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Runs the window code against a scripted headless backend. Each test arms failures, dialog
// answers or events, calls the real functions, then checks shellState, the flags in headlessRecord
// and the exact lines of its log. Those are globals shared by every test, so the fixture resets
// them first, and loops that need a fresh start per case repeat the reset. The order is reset,
// arm, call, then inspect. A window still open at the end of a test is closed by the fixture.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        shellState = ShellState{};
    }
    void TearDown() override {
        // Only with a window: without one, destroyWindow would still try to unregister and show a
        // box. It runs before the reset so that it works on the backend state the window was made
        // in.
        if (shellState.window) destroyWindow();
        headlessReset();
    }

    static const std::vector<std::string>& log() { return headlessRecord.log; }
    static bool logged(const std::string& line) { return std::find(log().begin(), log().end(), line) != log().end(); }
    // Index of the first matching entry, so the smaller of two positions was logged earlier; -1
    // when the line is absent.
    static long position(const std::string& line) {
        auto at = std::find(log().begin(), log().end(), line);
        return at == log().end() ? -1 : at - log().begin();
    }
};

// The backend logs a box as one line with its caption, text and icon, so comparing the whole line
// pins all three: "Window Creation Error." becomes "message ERROR: Window Creation Error.
// [exclamation]".
std::string errorBox(const std::string& text) { return "message ERROR: " + text + " [exclamation]"; }
std::string shutdownBox(const std::string& text) { return "message SHUTDOWN ERROR: " + text + " [information]"; }

}  // namespace

TEST_F(Window, WindowedCreationShowsA640By480ClientWithACurrentContext) {
    // ASSERT, because the viewport query below needs the current context that a successful
    // creation leaves.
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    EXPECT_TRUE(logged("create window isoline 640x480 normal"));
    EXPECT_TRUE(logged("choose pixel format 32/16 double"));
    EXPECT_FALSE(logged("set fullscreen 640x480x32"));
    EXPECT_TRUE(headlessRecord.contextCurrent);
    EXPECT_EQ(windowWidth(), 640);
    EXPECT_EQ(windowHeight(), 480);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL_VIEWPORT gives x, y, width, height, so the size is in elements 2 and 3.
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

TEST_F(Window, FullscreenSwitchesModeHidesCursorAndUsesAPopup) {
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
    EXPECT_TRUE(shellState.fullscreen);
    EXPECT_TRUE(headlessRecord.displayModeChanged);
    EXPECT_TRUE(headlessRecord.cursorHidden);
    EXPECT_TRUE(logged("create window isoline 640x480 popup"));
    // Closed by hand to see the mode and cursor restored; it leaves shellState.window null, so the
    // fixture does not close it again.
    destroyWindow();
    EXPECT_FALSE(headlessRecord.displayModeChanged);
    EXPECT_FALSE(headlessRecord.cursorHidden);
}

// Each failing step, in the order createWindow checks them, with its exact text.
// From window creation on the teardown runs before the box.
TEST_F(Window, EachFailureShowsItsTextInOrder) {
    const struct {
        PlatformStep step;
        const char* text;
        bool teardownFirst;
    } cases[] = {
        {PlatformStep::RegisterClass, "Failed To Register The Window Class.", false},
        {PlatformStep::CreateWindow, "Window Creation Error.", true},
        {PlatformStep::GetDevice, "Can't Create A GL Device Context.", true},
        {PlatformStep::ChoosePixelFormat, "Can't Find A Suitable PixelFormat.", true},
        {PlatformStep::SetPixelFormat, "Can't Set The PixelFormat.", true},
        {PlatformStep::CreateContext, "Can't Create A GL Rendering Context.", true},
        {PlatformStep::MakeCurrent, "Can't Activate The GL Rendering Context.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both modes, because the mode and cursor checks below only have something to undo when
        // full screen was asked for.
        for (bool fullscreen : {false, true}) {
            headlessReset();
            shellState = ShellState{};
            headlessFail(c.step);
            EXPECT_FALSE(createWindow("isoline", 640, 480, 32, fullscreen));
            // Stops here on an empty log, since back() on an empty vector is undefined.
            ASSERT_FALSE(log().empty());
            EXPECT_EQ(log().back(), errorBox(c.text));
            // rfind from position 0 is a prefix test, so boxes of both kinds are counted. A
            // teardown that complained about a step never reached would add a SHUTDOWN ERROR box
            // and make this 2.
            EXPECT_EQ(std::count_if(log().begin(), log().end(),
                                    [](const std::string& l) { return l.rfind("message", 0) == 0; }),
                      1);
            if (c.teardownFirst) {
                EXPECT_LT(position("unregister class"), position(errorBox(c.text)));
                // The teardown leaves nothing behind: desktop mode, cursor, window.
                EXPECT_FALSE(headlessRecord.displayModeChanged);
                EXPECT_FALSE(headlessRecord.cursorHidden);
                EXPECT_FALSE(headlessRecord.windowExists);
            } else {
                // Registration comes before the mode switch, so even the full-screen run has
                // nothing to undo.
                EXPECT_FALSE(logged("unregister class"));
                EXPECT_FALSE(logged("set fullscreen 640x480x32"));
            }
        }
    }
}

TEST_F(Window, UnsupportedModeAcceptingAWindowGoesOnWindowed) {
    headlessFail(PlatformStep::SetFullscreenMode);
    // Queued before the call, because createWindow asks its question and takes the answer while it
    // runs.
    headlessScript.answers = {DialogAnswer::Yes};
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
    EXPECT_TRUE(
        logged("ask isoline: The Requested Fullscreen Mode Is Not Supported By\n"
               "Your Video Card. Use Windowed Mode Instead? [information]"));
    // The request was for full screen, but the flag follows what was really opened; the window
    // style and the click handling depend on it.
    EXPECT_FALSE(shellState.fullscreen);
    EXPECT_FALSE(headlessRecord.cursorHidden);
    EXPECT_TRUE(logged("create window isoline 640x480 normal"));
}

TEST_F(Window, UnsupportedModeRefusingAWindowCloses) {
    // A dialog that could not be answered counts as a refusal, just like No.
    for (DialogAnswer refusal : {DialogAnswer::No, DialogAnswer::Failed}) {
        headlessReset();
        shellState = ShellState{};
        headlessFail(PlatformStep::SetFullscreenMode);
        headlessScript.answers = {refusal};
        EXPECT_FALSE(createWindow("isoline", 640, 480, 32, true));
        EXPECT_EQ(log().back(), "message ERROR: Program Will Now Close. [stop]");
        EXPECT_FALSE(logged("create window isoline 640x480 popup"));
        EXPECT_FALSE(logged("unregister class"));  // no teardown on this path
    }
}

// Every teardown step runs even when an earlier one fails; each failure has its box.
TEST_F(Window, TeardownReportsEachFailureAndGoesOn) {
    const struct {
        PlatformStep step;
        const char* text;
    } cases[] = {
        {PlatformStep::ReleaseCurrent, "Release Of DC And RC Failed."},
        {PlatformStep::DeleteContext, "Release Rendering Context Failed."},
        {PlatformStep::ReleaseDevice, "Release Device Context Failed."},
        {PlatformStep::DestroyWindow, "Could Not Release hWnd."},
        {PlatformStep::UnregisterClass, "Could Not Unregister Class."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        headlessReset();
        shellState = ShellState{};
        // Full screen, so that the teardown has a display mode to restore and that step comes
        // first in the log.
        ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
        // Drops the creation's lines, so front() below is the first thing the teardown did.
        headlessRecord.log.clear();
        // Armed only after the window is open, so the failure falls in the teardown.
        headlessFail(c.step);
        destroyWindow();
        EXPECT_TRUE(logged(shutdownBox(c.text)));
        EXPECT_EQ(log().front(), "restore display mode");
        EXPECT_TRUE(logged("unregister class"));  // the last step still ran
        // Cleared even when destroying the window failed; otherwise the fixture would run the
        // teardown a second time.
        EXPECT_EQ(shellState.window, nullptr);
        // Everything else was released even so: the window, and no context is current.
        EXPECT_EQ(headlessRecord.windowExists, c.step == PlatformStep::DestroyWindow);
        EXPECT_EQ(headlessRecord.contextCurrent, c.step == PlatformStep::ReleaseCurrent);
    }
}

TEST_F(Window, TeardownWithoutAWindowOnlyUnregisters) {
    destroyWindow();
    EXPECT_FALSE(logged("destroy window"));
    EXPECT_FALSE(logged("delete context"));
    EXPECT_TRUE(logged(shutdownBox("Could Not Unregister Class.")));  // nothing was registered
}

// The window procedure's table, through the platform's delivery of scripted
// events: state changes, quit events and what goes on to default processing.
TEST_F(Window, WindowProcedureTable) {
    // One window serves the whole table, so state set by one case carries into the next; only the
    // log, the full-screen flag and the event queue are renewed.
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    const struct {
        const char* what;
        bool fullscreen;
        PlatformEvent event;
        bool quits;
        bool defaulted;
    } cases[] = {
        {"resize", false, resizedEvent(400, 300), false, false},
        {"activate", false, activatedEvent(false), false, false},
        {"minimise", false, activatedEvent(true), false, false},
        {"close", false, eventOf(EventKind::Close), true, false},
        {"key down", false, keyEvent(true, 'A'), false, false},
        {"key up", false, keyEvent(false, 'A'), false, false},
        {"screen saver", false, systemCommandEvent(SystemCommand::ScreenSave), false, false},
        {"monitor power", false, systemCommandEvent(SystemCommand::MonitorPower), false, false},
        {"other command", false, systemCommandEvent(SystemCommand::Other), false, true},
        {"click in a window", false, leftClickEvent(), false, false},
        {"click in full screen", true, leftClickEvent(), true, false},
        {"anything else", false, eventOf(EventKind::Other), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headlessRecord.log.clear();
        // Set directly, without a mode switch: this flag alone makes a left click quit.
        shellState.fullscreen = c.fullscreen;
        headlessScript.events = {c.event};
        PlatformEvent taken;
        ASSERT_TRUE(platformNextEvent(&taken));
        EXPECT_EQ(taken.kind, c.event.kind);
        // Compared with the expected flag, so a missing quit and an unwanted one both fail.
        EXPECT_EQ(logged("post quit 0"), c.quits);
        EXPECT_EQ(logged(std::string("default ") + headlessEventName(c.event.kind)), c.defaulted);
        // A quit posted comes after the waiting events, once; nothing else follows.
        if (c.quits) {
            // For the close case the first call delivered Close, this one delivers Quit with
            // status 0, and the call after it finds nothing.
            ASSERT_TRUE(platformNextEvent(&taken));
            EXPECT_EQ(taken.kind, EventKind::Quit);
            EXPECT_EQ(taken.status, 0);
        }
        EXPECT_FALSE(platformNextEvent(&taken));
    }
    EXPECT_FALSE(headlessRecord.screenSaverAllowed);

    // From here the procedure is called directly, since its effects on the state are checked and
    // not the delivery.
    windowProc(resizedEvent(400, 300));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 300);
    EXPECT_EQ(windowWidth(), 400);
    EXPECT_EQ(windowHeight(), 300);

    // The argument says whether the window was minimised, and that alone decides: true clears
    // active, false sets it.
    windowProc(activatedEvent(true));
    EXPECT_FALSE(shellState.active);
    windowProc(activatedEvent(false));  // deactivated but not minimised
    EXPECT_TRUE(shellState.active);

    windowProc(keyEvent(true, KEY_ESCAPE));
    EXPECT_TRUE(shellState.keys[KEY_ESCAPE]);
    windowProc(keyEvent(false, KEY_ESCAPE));
    EXPECT_FALSE(shellState.keys[KEY_ESCAPE]);
}

// What the opening reports to its caller: the step that failed, in the order they
// run, and whether full screen is in force; each failure also keeps its box.
TEST_F(Window, OpeningReportsTheStepThatFailed) {
    const struct {
        PlatformStep step;
        OpenStep reported;
    } cases[] = {
        {PlatformStep::RegisterClass, OpenStep::RegisterClass},
        {PlatformStep::CreateWindow, OpenStep::CreateWindow},
        {PlatformStep::GetDevice, OpenStep::GetDevice},
        {PlatformStep::ChoosePixelFormat, OpenStep::ChoosePixelFormat},
        {PlatformStep::SetPixelFormat, OpenStep::SetPixelFormat},
        {PlatformStep::CreateContext, OpenStep::CreateContext},
        {PlatformStep::MakeCurrent, OpenStep::MakeCurrent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(openFailureText(c.reported));
        headlessReset();
        shellState = ShellState{};
        headlessFail(c.step);
        // Starts at None, so the reported step can only come from createWindow.
        OpenStep failed = OpenStep::None;
        EXPECT_FALSE(createWindow("isoline", 640, 480, 32, false, &failed));
        EXPECT_EQ(failed, c.reported);
        // Ties the box to openFailureText; the literal wording is pinned in
        // EachFailureShowsItsTextInOrder.
        EXPECT_EQ(log().back(), errorBox(openFailureText(c.reported)));
        EXPECT_EQ(shellState.window, nullptr);
    }
    // A refused fallback is a step of its own, with its own box.
    headlessReset();
    shellState = ShellState{};
    headlessFail(PlatformStep::SetFullscreenMode);
    headlessScript.answers = {DialogAnswer::No};
    OpenStep failed = OpenStep::None;
    EXPECT_FALSE(createWindow("isoline", 640, 480, 32, true, &failed));
    EXPECT_EQ(failed, OpenStep::FullscreenRefused);
    EXPECT_TRUE(fallbackDeclined());
    // Opened: nothing failed, and the window is there to close.
    headlessReset();
    shellState = ShellState{};
    // failed still holds FullscreenRefused from the call above, so None afterwards shows that
    // success writes it too.
    EXPECT_TRUE(createWindow("isoline", 640, 480, 32, false, &failed));
    EXPECT_EQ(failed, OpenStep::None);
    EXPECT_NE(shellState.window, nullptr);
}
