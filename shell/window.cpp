// Window creation with its ordered failure checks, and the ordered teardown.
#include "shell/shell_state.h"

#include "music/music.h"

ShellState shell;
const char* const windowTitle = "isoline";

namespace {

// The one pixel format the production asks for.
constexpr PixelFormatRequest pixelFormatFor(int bits) { return {bits, 16, true}; }

bool failAfterTeardown(const char* text) {
    destroyWindow();
    platformShowMessage(text, "ERROR", DialogIcon::Exclamation);
    return false;
}

void shutdownError(const char* text) { platformShowMessage(text, "SHUTDOWN ERROR", DialogIcon::Information); }

}  // namespace

bool createWindow(const char* title, int width, int height, int bits, bool fullscreen) {
    shell.fullscreen = fullscreen;

    if (!platformRegisterWindowClass(windowProc)) {
        platformShowMessage("Failed To Register The Window Class.", "ERROR", DialogIcon::Exclamation);
        return false;
    }

    if (shell.fullscreen) {
        if (!platformSetFullscreenMode(width, height, bits)) {
            DialogAnswer answer = platformAskYesNo(
                "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?",
                title, DialogIcon::Information);
            if (answer == DialogAnswer::Yes) {
                shell.fullscreen = false;
            } else {
                platformShowMessage("Program Will Now Close.", "ERROR", DialogIcon::Stop);
                return false;
            }
        } else {
            platformShowCursor(false);
        }
    }
    WindowStyle style = shell.fullscreen ? WindowStyle::Popup : WindowStyle::Normal;

    shell.window = platformCreateWindow(title, width, height, style);
    if (!shell.window) return failAfterTeardown("Window Creation Error.");

    shell.device = platformGetDevice(shell.window);
    if (!shell.device) return failAfterTeardown("Can't Create A GL Device Context.");

    const PixelFormatRequest request = pixelFormatFor(bits);
    int format = platformChoosePixelFormat(shell.device, request);
    if (format == 0) return failAfterTeardown("Can't Find A Suitable PixelFormat.");
    if (!platformSetPixelFormat(shell.device, format, request))
        return failAfterTeardown("Can't Set The PixelFormat.");

    shell.context = platformCreateContext(shell.device);
    if (!shell.context) return failAfterTeardown("Can't Create A GL Rendering Context.");
    if (!platformMakeCurrent(shell.device, shell.context))
        return failAfterTeardown("Can't Activate The GL Rendering Context.");

    platformShowWindow(shell.window);
    resizeViewport(width, height);
    return true;
}

void destroyWindow() {
    if (shell.fullscreen) {
        platformRestoreDisplayMode();
        platformShowCursor(true);
    }
    if (shell.context) {
        if (!platformMakeCurrent(nullptr, nullptr)) shutdownError("Release Of DC And RC Failed.");
        if (!platformDeleteContext(shell.context)) shutdownError("Release Rendering Context Failed.");
        shell.context = nullptr;
    }
    if (shell.device) {
        if (!platformReleaseDevice(shell.window, shell.device)) shutdownError("Release Device Context Failed.");
        shell.device = nullptr;
    }
    if (shell.window) {
        if (!platformDestroyWindow(shell.window)) shutdownError("Could Not Release hWnd.");
        shell.window = nullptr;
    }
    if (!platformUnregisterWindowClass()) shutdownError("Could Not Unregister Class.");
    stopMusic();
}
