// Window creation with its ordered failure checks, and the ordered teardown.
#include "shell/window.h"

#include "music/music.h"
#include "shell/state.h"
#include "timeline/views.h"

// Opens the window in dependent stages (class, display mode, window, device, pixel format, GL
// context) and takes them down in the opposite order. Each handle is stored in shellState as soon
// as it is obtained, so the teardown can tell from the non-null ones how far creation came. From
// the window stage on, a failed step runs the whole teardown before it reports.
const char* const windowTitle = "isoline";

namespace {

// The one pixel format the production asks for.
constexpr PixelFormatRequest pixelFormatFor(int bits) { return {bits, 16, true}; }

// Tears down first, so that a full-screen mode is undone and the cursor is back before the message
// box appears.
bool failAfterTeardown(const char* text) {
    destroyWindow();
    platformShowMessage(text, "ERROR", DialogIcon::Exclamation);
    return false;
}

void shutdownError(const char* text) { platformShowMessage(text, "SHUTDOWN ERROR", DialogIcon::Information); }

}  // namespace

bool createWindow(const char* title, int width, int height, int bits, bool fullscreen) {
    shellState.fullscreen = fullscreen;

    if (!platformRegisterWindowClass(windowProc)) {
        platformShowMessage("Failed To Register The Window Class.", "ERROR", DialogIcon::Exclamation);
        return false;
    }

    if (shellState.fullscreen) {
        if (!platformSetFullscreenMode(width, height, bits)) {
            DialogAnswer answer = platformAskYesNo(
                "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", title,
                DialogIcon::Information);
            if (answer == DialogAnswer::Yes) {
                // destroyWindow reads this flag: cleared, it skips restoring a mode that was never
                // set and showing a cursor that was never hidden.
                shellState.fullscreen = false;
            } else {
                platformShowMessage("Program Will Now Close.", "ERROR", DialogIcon::Stop);
                return false;
            }
        } else {
            platformShowCursor(false);
        }
    }
    // Taken from shellState, not from the parameter: a full-screen request answered with Yes above
    // arrives here as false and gets a Normal window.
    WindowStyle style = shellState.fullscreen ? WindowStyle::Popup : WindowStyle::Normal;

    shellState.window = platformCreateWindow(title, width, height, style);
    if (!shellState.window) return failAfterTeardown("Window Creation Error.");

    shellState.device = platformGetDevice(shellState.window);
    if (!shellState.device) return failAfterTeardown("Can't Create A GL Device Context.");

    const PixelFormatRequest request = pixelFormatFor(bits);
    int format = platformChoosePixelFormat(shellState.device, request);
    if (format == 0) return failAfterTeardown("Can't Find A Suitable PixelFormat.");
    if (!platformSetPixelFormat(shellState.device, format, request))
        return failAfterTeardown("Can't Set The PixelFormat.");

    shellState.context = platformCreateContext(shellState.device);
    if (!shellState.context) return failAfterTeardown("Can't Create A GL Rendering Context.");
    if (!platformMakeCurrent(shellState.device, shellState.context))
        return failAfterTeardown("Can't Activate The GL Rendering Context.");

    platformShowWindow(shellState.window);
    // Comes after platformMakeCurrent, because GL calls act on the current context.
    resizeViewport(width, height);
    return true;
}

void destroyWindow() {
    if (shellState.fullscreen) {
        platformRestoreDisplayMode();
        platformShowCursor(true);
    }
    // The context is unbound, then deleted, while the device it was made from still exists. A null
    // handle means that stage was never reached.
    if (shellState.context) {
        if (!platformMakeCurrent(nullptr, nullptr)) shutdownError("Release Of DC And RC Failed.");
        if (!platformDeleteContext(shellState.context)) shutdownError("Release Rendering Context Failed.");
        shellState.context = nullptr;
    }
    if (shellState.device) {
        // Takes the window handle too, so the window is destroyed only after this.
        if (!platformReleaseDevice(shellState.window, shellState.device))
            shutdownError("Release Device Context Failed.");
        shellState.device = nullptr;
    }
    if (shellState.window) {
        if (!platformDestroyWindow(shellState.window)) shutdownError("Could Not Release hWnd.");
        shellState.window = nullptr;
    }
    // Comes after the window is gone, since a class cannot be unregistered while a window still
    // uses it.
    if (!platformUnregisterWindowClass()) shutdownError("Could Not Unregister Class.");
    stopMusic();
}
