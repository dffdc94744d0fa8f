// Window creation with its failure boxes in the order of the opening's steps, and
// the ordered teardown. The platform opens and closes in one call each and says
// which step failed; what the viewer sees of it is decided here.
#include "shell/window.h"

#include "platform/check.h"
#include "shell/state.h"
#include "timeline/views.h"

// Opens the window in dependent stages (class, display mode, window, device, pixel format, GL
// context) and takes them down in the opposite order. Each handle is stored in shellState as soon
// as it is obtained, so the teardown can tell from the non-null ones how far creation came. From
// the window stage on, a failed step runs the whole teardown before it reports.
const char* const windowTitle = "isoline";

namespace {

// The title of the window being opened, for the fallback question's caption.
const char* openingTitle = "";
DialogAnswer fallbackAnswer = DialogAnswer::Failed;

bool acceptWindowInstead() {
    fallbackAnswer = platformAskYesNo(
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", openingTitle,
        DialogIcon::Information);
    return fallbackAnswer == DialogAnswer::Yes;
}

void shutdownError(CloseStep step) {
    const char* text = "";
    switch (step) {
        case CloseStep::ReleaseCurrent: text = "Release Of DC And RC Failed."; break;
        case CloseStep::DeleteContext: text = "Release Rendering Context Failed."; break;
        case CloseStep::ReleaseDevice: text = "Release Device Context Failed."; break;
        case CloseStep::DestroyWindow: text = "Could Not Release hWnd."; break;
        case CloseStep::UnregisterClass: text = "Could Not Unregister Class."; break;
    }
    platformShowMessage(text, "SHUTDOWN ERROR", DialogIcon::Information);
}

}  // namespace

const char* openFailureText(OpenStep step) {
    switch (step) {
        case OpenStep::None: return "";
        case OpenStep::RegisterClass: return "Failed To Register The Window Class.";
        case OpenStep::FullscreenRefused: return "Program Will Now Close.";
        case OpenStep::CreateWindow: return "Window Creation Error.";
        case OpenStep::GetDevice: return "Can't Create A GL Device Context.";
        case OpenStep::ChoosePixelFormat: return "Can't Find A Suitable PixelFormat.";
        case OpenStep::SetPixelFormat: return "Can't Set The PixelFormat.";
        case OpenStep::CreateContext: return "Can't Create A GL Rendering Context.";
        case OpenStep::MakeCurrent: return "Can't Activate The GL Rendering Context.";
    }
    return "";
}

bool createWindow(const char* title, int width, int height, int bits, bool fullscreen, OpenStep* failed, GlApi api) {
    ISOLINE_ASSERT(shellState.window == nullptr, "createWindow runs once, before any window is open");
    WindowDescription description;
    description.title = title;
    description.width = width;
    description.height = height;
    description.colourBits = bits;
    description.depthBits = 16;
    description.doubleBuffer = true;
    description.api = api;
    description.fullscreen = fullscreen;
    description.handler = windowProc;
    description.windowedInstead = acceptWindowInstead;
    openingTitle = title;
    fallbackAnswer = DialogAnswer::Failed;
    // The flag holds from the start: the handler reads it for clicks while the window opens.
    shellState.fullscreen = fullscreen;

    const WindowOpening opening = platformOpenWindow(description);
    shellState.fullscreen = opening.fullscreen;
    shellState.window = opening.window;
    if (failed) *failed = opening.failed;
    switch (opening.failed) {
        case OpenStep::None: break;
        case OpenStep::RegisterClass:
            // Nothing was made: no teardown.
            platformShowMessage(openFailureText(opening.failed), "ERROR", DialogIcon::Exclamation);
            return false;
        case OpenStep::FullscreenRefused:
            platformShowMessage(openFailureText(opening.failed), "ERROR", DialogIcon::Stop);
            return false;
        default:
            // From the window on, the teardown runs before the box: the desktop has its
            // own display mode and the cursor back while the box is shown.
            destroyWindow();
            platformShowMessage(openFailureText(opening.failed), "ERROR", DialogIcon::Exclamation);
            return false;
    }
    resizeViewport(width, height);
    return true;
}

bool fallbackDeclined() { return fallbackAnswer == DialogAnswer::No; }

void destroyWindow() {
    platformCloseWindow(shellState.window, shutdownError);
    shellState.window = nullptr;
}
