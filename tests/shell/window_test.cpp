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

// Starts each test from an empty headless record and a default ShellState, and lets it drive
// createWindow, destroyWindow and windowProc directly. The tests then judge the result mostly by
// the lines the backend logged, in order.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        shellState = ShellState{};
    }
    void TearDown() override {
        // Skipped when the test already tore its window down or never got one: destroyWindow
        // clears the handle, and without a window it would still try to unregister the class.
        if (shellState.window) destroyWindow();
        headlessReset();
    }

    static const std::vector<std::string>& log() { return headlessRecord.log; }
    static bool logged(const std::string& line) { return std::find(log().begin(), log().end(), line) != log().end(); }
    // Index of the first matching log line, so comparing two positions compares when the events
    // happened; -1 when the line was not logged.
    static long position(const std::string& line) {
        auto at = std::find(log().begin(), log().end(), line);
        return at == log().end() ? -1 : at - log().begin();
    }
};

// Builds the exact log line of a message box, icon included: errorBox("Window Creation Error.")
// gives "message ERROR: Window Creation Error. [exclamation]". Teardown boxes differ in both title
// and icon, so the two kinds cannot be mistaken for each other.
std::string errorBox(const std::string& text) { return "message ERROR: " + text + " [exclamation]"; }
std::string shutdownBox(const std::string& text) { return "message SHUTDOWN ERROR: " + text + " [information]"; }

}  // namespace

TEST_F(Window, WindowedCreationShowsA640By480ClientWithACurrentContext) {
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    EXPECT_TRUE(logged("create window isoline 640x480 normal"));
    EXPECT_TRUE(logged("choose pixel format 32/16 double"));
    EXPECT_FALSE(logged("set fullscreen 640x480x32"));
    EXPECT_TRUE(headlessRecord.contextCurrent);
    EXPECT_EQ(windowWidth(), 640);
    EXPECT_EQ(windowHeight(), 480);
    // Read back from GL itself, not from the shell's own width and height, so this also shows that
    // the context is current and the size reached it. Elements 2 and 3 are the width and height.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

TEST_F(Window, FullscreenSwitchesModeHidesCursorAndUsesAPopup) {
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
    EXPECT_TRUE(shellState.fullscreen);
    EXPECT_TRUE(headlessRecord.displayModeChanged);
    EXPECT_TRUE(headlessRecord.cursorHidden);
    EXPECT_TRUE(logged("create window isoline 640x480 popup"));
    // Called here rather than left to TearDown, because the restored mode and cursor must be
    // checked before the record is reset.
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
        for (bool fullscreen : {false, true}) {
            headlessReset();
            shellState = ShellState{};
            // The failure has to be scripted after the reset, which forgets the previous row's.
            // Without that reset a refused class registration would hide every later step.
            headlessFail(c.step);
            EXPECT_FALSE(createWindow("isoline", 640, 480, 32, fullscreen));
            // Stops the test here because back() on an empty log is undefined.
            ASSERT_FALSE(log().empty());
            EXPECT_EQ(log().back(), errorBox(c.text));
            // The prefix matches both error and shutdown boxes. A count of 1 therefore also shows
            // that tearing down a half-created window raises no box of its own, even when the
            // context or device was never obtained.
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
                // Registration comes before the display mode switch, so even the full-screen run
                // has no mode to restore.
                EXPECT_FALSE(logged("unregister class"));
                EXPECT_FALSE(logged("set fullscreen 640x480x32"));
            }
        }
    }
}

// Full screen is asked for but refused by the platform; answering Yes makes createWindow clear the
// full-screen flag and carry on with a normal window and a visible cursor.
TEST_F(Window, UnsupportedModeAcceptingAWindowGoesOnWindowed) {
    headlessFail(PlatformStep::SetFullscreenMode);
    headlessScript.answers = {DialogAnswer::Yes};
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
    EXPECT_TRUE(
        logged("ask isoline: The Requested Fullscreen Mode Is Not Supported By\n"
               "Your Video Card. Use Windowed Mode Instead? [information]"));
    EXPECT_FALSE(shellState.fullscreen);
    EXPECT_FALSE(headlessRecord.cursorHidden);
    EXPECT_TRUE(logged("create window isoline 640x480 normal"));
}

TEST_F(Window, UnsupportedModeRefusingAWindowCloses) {
    // A question that could not be shown counts as a No.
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
        // Full screen is used so that the teardown also has a display mode to restore, which must
        // be its first logged step.
        ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
        // Drops the creation lines, so that front() below is the teardown's first line. The
        // failure is scripted only after this, leaving creation untouched.
        headlessRecord.log.clear();
        headlessFail(c.step);
        destroyWindow();
        EXPECT_TRUE(logged(shutdownBox(c.text)));
        EXPECT_EQ(log().front(), "restore display mode");
        EXPECT_TRUE(logged("unregister class"));  // the last step still ran
        // The handles are cleared even when their release failed, so nothing later tries to
        // release them again.
        EXPECT_EQ(shellState.window, nullptr);
        EXPECT_EQ(shellState.context, nullptr);
        EXPECT_EQ(shellState.device, nullptr);
    }
}

TEST_F(Window, TeardownWithoutAWindowOnlyUnregisters) {
    // The window and context steps are skipped for null handles, but the class is unregistered
    // regardless, which fails here and shows its box.
    destroyWindow();
    EXPECT_FALSE(logged("destroy window"));
    EXPECT_FALSE(logged("delete context"));
    EXPECT_TRUE(logged(shutdownBox("Could Not Unregister Class.")));  // nothing was registered
}

// The window procedure's table: state changes, quit messages and what goes to
// default processing.
TEST_F(Window, WindowProcedureTable) {
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    // The minimised flag travels in the high word of wParam: 1 << 16 is 65536, high word 1 and low
    // word 0. The value is widened before the shift to match wParam's type.
    const uintptr_t minimised = uintptr_t{1} << 16;
    const struct {
        const char* what;
        bool fullscreen;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool quits;
        bool defaulted;
    } cases[] = {
        {"resize", false, MSG_SIZE, 0, (300 << 16) | 400, false, false},
        {"activate", false, MSG_ACTIVATE, 1, 0, false, false},
        {"minimise", false, MSG_ACTIVATE, minimised, 0, false, false},
        {"close", false, MSG_CLOSE, 0, 0, true, false},
        {"key down", false, MSG_KEYDOWN, 'A', 0, false, false},
        {"key up", false, MSG_KEYUP, 'A', 0, false, false},
        {"screen saver", false, MSG_SYSCOMMAND, SYS_SCREENSAVE, 0, false, false},
        {"monitor power", false, MSG_SYSCOMMAND, SYS_MONITORPOWER, 0, false, false},
        {"other command", false, MSG_SYSCOMMAND, SYS_OTHER, 0, false, true},
        {"click in a window", false, MSG_LBUTTONDOWN, 1, 0, false, false},
        {"click in full screen", true, MSG_LBUTTONDOWN, 1, 0, true, false},
        {"anything else", false, MSG_OTHER, 0, 0, false, true},
    };
    // One window serves all rows, so each row sets the full-screen flag itself. Only the flag
    // changes, not the display mode; it is what decides whether a click quits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headlessRecord.log.clear();
        shellState.fullscreen = c.fullscreen;
        // The result is 0 for every row, including those handed to default processing, so the log
        // is what tells handled and defaulted messages apart.
        EXPECT_EQ(windowProc(shellState.window, c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(logged("post quit 0"), c.quits);
        EXPECT_EQ(logged("default " + std::to_string(c.message)), c.defaulted);
        // Empties the queue, so that a quit posted by the close or full-screen click row does not
        // stay behind for the next one.
        WindowMessage drained;
        while (platformPeekMessage(&drained)) {}
    }
    // Checked after the whole table, so it covers the screen-saver and monitor-power rows, which
    // were answered without default processing.
    EXPECT_FALSE(headlessRecord.screenSaverAllowed);

    // The table only checked where a resize goes; this checks its effect. The height is in the
    // high word of lParam and the width in the low word, so (300 << 16) | 400 means 400 wide and
    // 300 high.
    windowProc(shellState.window, MSG_SIZE, 0, (300 << 16) | 400);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 300);
    EXPECT_EQ(windowWidth(), 400);
    EXPECT_EQ(windowHeight(), 300);

    // Only the high word decides. 65536 clears the active flag first, so the true after the plain
    // 0 is a real change and not a leftover.
    windowProc(shellState.window, MSG_ACTIVATE, minimised, 0);
    EXPECT_FALSE(shellState.active);
    windowProc(shellState.window, MSG_ACTIVATE, 0, 0);  // deactivated but not minimised
    EXPECT_TRUE(shellState.active);

    // wParam is the index into the key array. An entry stays set until the key-up message clears
    // it, hence the pair.
    windowProc(shellState.window, MSG_KEYDOWN, KEY_ESCAPE, 0);
    EXPECT_TRUE(shellState.keys[KEY_ESCAPE]);
    windowProc(shellState.window, MSG_KEYUP, KEY_ESCAPE, 0);
    EXPECT_FALSE(shellState.keys[KEY_ESCAPE]);
}
