// The platform layer without a display: every call is logged, can be made to
// fail by the script, and GL runs in an offscreen context.
#include "platform/headless/headless.h"
#include "platform/headless/headless_gl.h"
#include "platform/interrupts.h"
#include "platform/message_pump.h"
#include "platform/startup_memory.h"
#include "platform/worker_exit.h"

#include <cstdlib>
#include <mutex>
#include <string>

HeadlessScript headlessScript;
HeadlessRecord headlessRecord;

struct PlatformWindow {
    int width;
    int height;
    HeadlessSurface surface;
};

namespace {

uint32_t clockMilliseconds = 0;
PlatformWindow* theWindow = nullptr;
void* currentContext = nullptr;

// Plain context for headlessOpenGl.
HeadlessSurface plainSurface;
void* plainContext = nullptr;

void note(const std::string& line) { headlessRecord.log.push_back(line); }

bool failing(PlatformStep step) { return headlessScript.failing[static_cast<int>(step)]; }

const char* iconName(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Question: return "question";
        case DialogIcon::Information: return "information";
        case DialogIcon::Exclamation: return "exclamation";
        case DialogIcon::Stop: return "stop";
    }
    return "?";
}

}  // namespace

void headlessReset() {
    headlessCloseGl();
    if (theWindow) {
        headlessMakeCurrent(nullptr, nullptr);
        headlessDestroySurface(theWindow->surface);
        delete theWindow;
        theWindow = nullptr;
    }
    if (currentContext) headlessDeleteContext(currentContext);
    currentContext = nullptr;
    headlessScript = HeadlessScript{};
    headlessRecord = HeadlessRecord{};
    pumpReset();
    platformForgetInterruption();
    clockMilliseconds = 0;
}

void headlessFail(PlatformStep step) { headlessScript.failing[static_cast<int>(step)] = true; }

void headlessSetMilliseconds(uint32_t ms) { clockMilliseconds = ms; }

DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon) {
    note(std::string("ask ") + caption + ": " + text + " [" + iconName(icon) + "]");
    if (headlessScript.answers.empty()) return DialogAnswer::Failed;
    DialogAnswer answer = headlessScript.answers.front();
    headlessScript.answers.pop_front();
    return answer;
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    note(std::string("message ") + caption + ": " + text + " [" + iconName(icon) + "]");
}

bool platformRegisterWindowClass(WindowProcedure procedure) {
    note("register class");
    if (failing(PlatformStep::RegisterClass) || !procedure) return false;
    pumpUnregister();  // the script's class may be registered again after a failed run
    return pumpRegister(procedure);
}

bool platformUnregisterWindowClass() {
    note("unregister class");
    if (failing(PlatformStep::UnregisterClass)) return false;
    return pumpUnregister();
}

bool platformPeekMessage(WindowMessage* out) {
    if (!headlessScript.messages.empty()) {
        *out = headlessScript.messages.front();
        if (!out->window && out->message != MSG_QUIT) out->window = theWindow;
        headlessScript.messages.pop_front();
        return true;
    }
    return pumpTakeQuit(out);
}

intptr_t platformDispatchMessage(const WindowMessage& message) { return pumpDispatch(message); }

intptr_t platformDefaultWindowProcedure(PlatformWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
    note("default " + std::to_string(message));
    if (message == MSG_SYSCOMMAND && (wParam == SYS_SCREENSAVE || wParam == SYS_MONITORPOWER))
        headlessRecord.screenSaverAllowed = true;
    return 0;
}

void platformPostQuitMessage(int exitCode) {
    note("post quit " + std::to_string(exitCode));
    pumpPostQuit(exitCode);
}

bool platformSetFullscreenMode(int width, int height, int bitsPerPixel) {
    note("set fullscreen " + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitsPerPixel));
    if (failing(PlatformStep::SetFullscreenMode)) return false;
    headlessRecord.displayModeChanged = true;
    return true;
}

bool platformRestoreDisplayMode() {
    note("restore display mode");
    if (failing(PlatformStep::RestoreDisplayMode)) return false;
    headlessRecord.displayModeChanged = false;
    return true;
}

void platformShowCursor(bool show) {
    note(show ? "show cursor" : "hide cursor");
    headlessRecord.cursorHidden = !show;
}

PlatformWindow* platformCreateWindow(const char* title, int width, int height, WindowStyle style) {
    note(std::string("create window ") + title + " " + std::to_string(width) + "x" + std::to_string(height) +
         (style == WindowStyle::Popup ? " popup" : " normal"));
    if (failing(PlatformStep::CreateWindow) || theWindow) return nullptr;
    theWindow = new PlatformWindow{width, height, {}};
    headlessRecord.windowExists = true;
    return theWindow;
}

bool platformDestroyWindow(PlatformWindow* window) {
    note("destroy window");
    if (failing(PlatformStep::DestroyWindow) || !window || window != theWindow) return false;
    headlessDestroySurface(window->surface);
    delete window;
    theWindow = nullptr;
    headlessRecord.windowExists = false;
    return true;
}

void platformShowWindow(PlatformWindow*) { note("show window"); }

PlatformDevice* platformGetDevice(PlatformWindow* window) {
    note("get device");
    if (failing(PlatformStep::GetDevice) || !window) return nullptr;
    if (!window->surface.surface) window->surface = headlessCreateSurface(window->width, window->height);
    return window->surface.surface ? reinterpret_cast<PlatformDevice*>(window) : nullptr;
}

bool platformReleaseDevice(PlatformWindow* window, PlatformDevice* device) {
    note("release device");
    return !failing(PlatformStep::ReleaseDevice) && window && device == reinterpret_cast<PlatformDevice*>(window);
}

int platformChoosePixelFormat(PlatformDevice* device, const PixelFormatRequest& request) {
    note("choose pixel format " + std::to_string(request.colourBits) + "/" + std::to_string(request.depthBits) +
         (request.doubleBuffer ? " double" : " single"));
    if (failing(PlatformStep::ChoosePixelFormat) || !device) return 0;
    return 1;
}

bool platformSetPixelFormat(PlatformDevice* device, int format, const PixelFormatRequest&) {
    note("set pixel format " + std::to_string(format));
    return !failing(PlatformStep::SetPixelFormat) && device && format == 1;
}

PlatformContext* platformCreateContext(PlatformDevice* device) {
    note("create context");
    if (failing(PlatformStep::CreateContext) || !device) return nullptr;
    auto* window = reinterpret_cast<PlatformWindow*>(device);
    return static_cast<PlatformContext*>(headlessCreateContext(window->surface));
}

bool platformMakeCurrent(PlatformDevice* device, PlatformContext* context) {
    if (!context) {
        note("release current");
        if (failing(PlatformStep::ReleaseCurrent)) return false;
        bool ok = headlessMakeCurrent(nullptr, nullptr);
        if (ok) headlessRecord.contextCurrent = false;
        currentContext = nullptr;
        return ok;
    }
    note("make current");
    if (failing(PlatformStep::MakeCurrent) || !device) return false;
    auto* window = reinterpret_cast<PlatformWindow*>(device);
    bool ok = headlessMakeCurrent(&window->surface, context);
    headlessRecord.contextCurrent = ok;
    if (ok) currentContext = context;
    return ok;
}

bool platformDeleteContext(PlatformContext* context) {
    note("delete context");
    if (failing(PlatformStep::DeleteContext)) return false;
    if (context == currentContext) currentContext = nullptr;
    return headlessDeleteContext(context);
}

void platformSwapBuffers(PlatformDevice* device) {
    if (device) headlessSwap(reinterpret_cast<PlatformWindow*>(device)->surface);
    headlessRecord.swaps++;
    clockMilliseconds += headlessScript.millisecondsPerSwap;
    if (headlessScript.onSwap) headlessScript.onSwap(headlessRecord.swaps);
}

void platformDrawableSize(PlatformWindow* window, int* width, int* height) {
    *width = window ? window->width : 0;
    *height = window ? window->height : 0;
}

uint32_t platformMilliseconds() { return clockMilliseconds; }

void* platformAllocate(size_t bytes) {
    // Start-up workers allocate too: the count and the log are shared.
    static std::mutex allocationMutex;
    void* block;
    {
        const std::lock_guard<std::mutex> lock(allocationMutex);
        const bool refused = headlessScript.allocationsBeforeRefusal == 0;
        if (headlessScript.allocationsBeforeRefusal > 0) headlessScript.allocationsBeforeRefusal--;
        block = refused ? nullptr : startupCalloc(bytes);
        if (!block) note("allocation of " + std::to_string(bytes) + " bytes refused");
    }
    if (!block) platformExit(1);
    return block;
}

void platformExit(int status) {
    leaveWorkerOrWaitForWorkers(status);
    note("exit " + std::to_string(status));
    if (headlessRecord.displayModeChanged) platformRestoreDisplayMode();
    if (headlessRecord.cursorHidden) platformShowCursor(true);
    throw HeadlessExit{status};
}

bool headlessOpenGl(int width, int height, HeadlessApi api) {
    if (plainContext) return true;
    plainSurface = headlessCreateSurface(width, height, api);
    plainContext = headlessCreateContext(plainSurface);
    if (!plainContext || !headlessMakeCurrent(&plainSurface, plainContext)) {
        headlessCloseGl();
        return false;
    }
    return true;
}

void headlessCloseGl() {
    if (plainContext) {
        headlessMakeCurrent(nullptr, nullptr);
        headlessDeleteContext(plainContext);
    }
    plainContext = nullptr;
    headlessDestroySurface(plainSurface);
}
