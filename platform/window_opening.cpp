// The one way a window opens and closes, the same on every backend: the order of
// the steps and what each failure leaves behind are fixed here, the steps
// themselves are the backend's (native_window.h).
#include "platform/check.h"
#include "platform/event_pump.h"
#include "platform/native_window.h"

// What the opening made; each handle is forgotten once released.
struct PlatformWindow {
    NativeWindow* window = nullptr;
    NativeDevice* device = nullptr;
    NativeContext* context = nullptr;
    bool modeChanged = false;  // the full-screen mode is in force and the cursor hidden
};

namespace {

// One window per process: its record is reused by each opening.
PlatformWindow theWindow;
bool windowOpen = false;

WindowOpening failedAt(OpenStep step, bool fullscreen) { return {step, fullscreen, &theWindow}; }

}  // namespace

WindowOpening platformOpenWindow(const WindowDescription& description) {
    ISOLINE_ASSERT(description.handler != nullptr, "a window needs a handler for its events");
    ISOLINE_ASSERT(description.width > 0 && description.height > 0, "the client size is above 0 by 0");
    ISOLINE_ASSERT(!windowOpen, "one window per process: close it before opening another");
    bool fullscreen = description.fullscreen;

    pumpForget();  // a window opened before, whose class was never unregistered
    if (!nativeRegisterClass()) return {OpenStep::RegisterClass, fullscreen, nullptr};
    pumpSetHandler(description.handler);
    windowOpen = true;
    theWindow = PlatformWindow{};

    if (fullscreen) {
        if (!nativeSetFullscreenMode(description.width, description.height, description.colourBits)) {
            if (!description.windowedInstead || !description.windowedInstead()) {
                // Nothing was made; the class stays registered, as the closing would
                // otherwise be the only one to remove it.
                windowOpen = false;
                return {OpenStep::FullscreenRefused, true, nullptr};
            }
            fullscreen = false;
        } else {
            theWindow.modeChanged = true;
            nativeShowCursor(false);
        }
    }
    const NativeStyle style = fullscreen ? NativeStyle::Popup : NativeStyle::Normal;

    theWindow.window = nativeCreateWindow(description.title, description.width, description.height, style);
    if (!theWindow.window) return failedAt(OpenStep::CreateWindow, fullscreen);

    theWindow.device = nativeGetDevice(theWindow.window);
    if (!theWindow.device) return failedAt(OpenStep::GetDevice, fullscreen);

    const PixelFormatRequest request = {description.colourBits, description.depthBits, description.doubleBuffer,
                                        description.api};
    const int format = nativeChoosePixelFormat(theWindow.device, request);
    if (format == 0) return failedAt(OpenStep::ChoosePixelFormat, fullscreen);
    if (!nativeSetPixelFormat(theWindow.device, format, request)) return failedAt(OpenStep::SetPixelFormat, fullscreen);

    theWindow.context = nativeCreateContext(theWindow.device);
    if (!theWindow.context) return failedAt(OpenStep::CreateContext, fullscreen);
    if (!nativeMakeCurrent(theWindow.device, theWindow.context)) return failedAt(OpenStep::MakeCurrent, fullscreen);

    nativeShowWindow(theWindow.window);
    return {OpenStep::None, fullscreen, &theWindow};
}

void platformCloseWindow(PlatformWindow* window, void (*failed)(CloseStep step)) {
    ISOLINE_ASSERT(window == nullptr || window == &theWindow, "the window closed is the one platformOpenWindow gave");
    const auto report = [failed](CloseStep step) {
        if (failed) failed(step);
    };
    if (window) {
        if (window->modeChanged) {
            nativeRestoreDisplayMode();
            nativeShowCursor(true);
            window->modeChanged = false;
        }
        if (window->context) {
            if (!nativeMakeCurrent(nullptr, nullptr)) report(CloseStep::ReleaseCurrent);
            if (!nativeDeleteContext(window->context)) report(CloseStep::DeleteContext);
            window->context = nullptr;
        }
        if (window->device) {
            if (!nativeReleaseDevice(window->window, window->device)) report(CloseStep::ReleaseDevice);
            window->device = nullptr;
        }
        if (window->window) {
            if (!nativeDestroyWindow(window->window)) report(CloseStep::DestroyWindow);
            window->window = nullptr;
        }
    }
    const bool hadHandler = pumpForget();
    if (!nativeUnregisterClass() || !hadHandler) report(CloseStep::UnregisterClass);
    windowOpen = false;
}

void windowOpeningReset() {
    theWindow = PlatformWindow{};
    windowOpen = false;
}

void platformSwapBuffers(PlatformWindow* window) {
    // A program drawing into a plain offscreen context (the capture) swaps with no window.
    nativeSwapBuffers(window ? window->device : nullptr);
}

void platformDrawableSize(PlatformWindow* window, int* width, int* height) {
    *width = 0;
    *height = 0;
    if (window && window->window) nativeDrawableSize(window->window, width, height);
}
