// The platform layer without a display: every call is logged, can be made to
// fail by the script, and GL runs in an offscreen context.
#include "platform/headless/headless.h"
#include "platform/headless/headless_gl.h"
#include "platform/interrupts.h"
#include "platform/event_pump.h"
#include "platform/native_window.h"
#include "platform/startup_memory.h"
#include "platform/worker_exit.h"

#include <cstdlib>
#include <mutex>
#include <string>

// Plays the platform's part from a script and keeps a record of what was asked of it.
// headlessScript supplies events, answers and failures; headlessRecord collects the log and the
// state the calls leave behind. A native step that can be made to fail logs itself first, so a
// refused step still shows in the log. A NativeDevice here is the NativeWindow pointer under
// another type, which is how device calls reach the window's surface. headlessReset returns all of
// this to its starting state between runs.
HeadlessScript headlessScript;
HeadlessRecord headlessRecord;

struct NativeWindow {
    int width;
    int height;
    HeadlessSurface surface;
};

namespace {

uint32_t clockMilliseconds = 0;
// One window at a time: nativeCreateWindow refuses while this is set.
NativeWindow* theWindow = nullptr;
// Set once a context is bound, and null again after a release, while windowContext still holds the
// context for a later bind.
void* currentContext = nullptr;
NativeContext* windowContext = nullptr;  // the window's context, until deleted

// Plain context for headlessOpenGl.
HeadlessSurface plainSurface;
// Non-null means headlessOpenGl has succeeded and headlessCloseGl has not run since.
void* plainContext = nullptr;

void note(const std::string& line) { headlessRecord.log.push_back(line); }

// The step's enum value is its index in the script's table. An entry stays set after it is used,
// so the step fails on each call until the script is changed or reset.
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

const char* headlessEventName(EventKind kind) {
    switch (kind) {
        case EventKind::Resized: return "resized";
        case EventKind::Activated: return "activated";
        case EventKind::KeyDown: return "key down";
        case EventKind::KeyUp: return "key up";
        case EventKind::SystemCommand: return "system command";
        case EventKind::LeftButtonDown: return "left button down";
        case EventKind::Close: return "close";
        case EventKind::Quit: return "quit";
        case EventKind::Other: return "other";
    }
    return "?";
}

void headlessReset() {
    headlessCloseGl();
    if (theWindow) {
        // The context is released before the surface under it is destroyed.
        headlessMakeCurrent(nullptr, nullptr);
        headlessDestroySurface(theWindow->surface);
        delete theWindow;
        theWindow = nullptr;
    }
    if (currentContext) headlessDeleteContext(currentContext);
    // Both pointers usually name the same context, and the comparison keeps it from being deleted
    // twice. After a release only windowContext is set, and this line alone deletes it.
    if (windowContext && windowContext != currentContext) headlessDeleteContext(windowContext);
    currentContext = nullptr;
    windowContext = nullptr;
    headlessScript = HeadlessScript{};
    headlessRecord = HeadlessRecord{};
    pumpReset();
    windowOpeningReset();
    platformForgetInterruption();
    clockMilliseconds = 0;
}

void headlessFail(PlatformStep step) { headlessScript.failing[static_cast<int>(step)] = true; }

void headlessSetMilliseconds(uint32_t ms) { clockMilliseconds = ms; }

// A box cannot wait here, but an interrupt caught before it ends the run as on
// a real display: with its status, before the box is shown.
static void endOnInterruption() {
    if (platformInterruption()) {
        note("exit " + std::to_string(platformInterruptedStatus()) + " at a box");
        // For SIGINT, number 2, the log reads "exit 130 at a box" and the exception carries 130.
        // It does not pass through platformExit, as no box is shown while a full-screen mode is in
        // force.
        throw HeadlessExit{platformInterruptedStatus()};
    }
}

DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon) {
    // Checked before the log and the answers are touched, so an interrupted question uses up no
    // answer.
    endOnInterruption();
    note(std::string("ask ") + caption + ": " + text + " [" + iconName(icon) + "]");
    // A script with no answers left behaves like a system that cannot show the dialog.
    if (headlessScript.answers.empty()) return DialogAnswer::Failed;
    DialogAnswer answer = headlessScript.answers.front();
    headlessScript.answers.pop_front();
    return answer;
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    endOnInterruption();
    note(std::string("message ") + caption + ": " + text + " [" + iconName(icon) + "]");
}

bool nativeRegisterClass() {
    note("register class");
    return !failing(PlatformStep::RegisterClass);
}

bool nativeUnregisterClass() {
    note("unregister class");
    return !failing(PlatformStep::UnregisterClass);
}

bool platformNextEvent(PlatformEvent* out) {
    // The posted quit is looked for only when the script has run dry. If the handler posts it
    // during the first of three events, the other two still come first.
    if (headlessScript.events.empty()) return pumpTakeQuit(out);
    *out = headlessScript.events.front();
    // The event is copied out and removed before the handler runs, so a handler that adds to the
    // script does not disturb the one being delivered.
    headlessScript.events.pop_front();
    if (!pumpDeliver(*out)) {
        // Default processing: for a screen-saver command, the screen saver would start.
        note(std::string("default ") + headlessEventName(out->kind));
        // Only a command the handler declined gets here; ScreenSave and MonitorPower both set the
        // flag.
        if (out->kind == EventKind::SystemCommand && out->command != SystemCommand::Other)
            headlessRecord.screenSaverAllowed = true;
    }
    return true;
}

void platformPostQuit(int exitCode) {
    note("post quit " + std::to_string(exitCode));
    pumpPostQuit(exitCode);
}

bool nativeSetFullscreenMode(int width, int height, int bitsPerPixel) {
    note("set fullscreen " + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitsPerPixel));
    if (failing(PlatformStep::SetFullscreenMode)) return false;
    headlessRecord.displayModeChanged = true;
    return true;
}

bool nativeRestoreDisplayMode() {
    note("restore display mode");
    // A failed restore leaves displayModeChanged set, so the record still shows the mode as in
    // force.
    if (failing(PlatformStep::RestoreDisplayMode)) return false;
    headlessRecord.displayModeChanged = false;
    return true;
}

void nativeShowCursor(bool show) {
    note(show ? "show cursor" : "hide cursor");
    headlessRecord.cursorHidden = !show;
}

NativeWindow* nativeCreateWindow(const char* title, int width, int height, NativeStyle style) {
    note(std::string("create window ") + title + " " + std::to_string(width) + "x" + std::to_string(height) +
         (style == NativeStyle::Popup ? " popup" : " normal"));
    if (failing(PlatformStep::CreateWindow) || theWindow) return nullptr;
    theWindow = new NativeWindow{width, height, {}};
    headlessRecord.windowExists = true;
    return theWindow;
}

bool nativeDestroyWindow(NativeWindow* window) {
    note("destroy window");
    // A refusal leaves the window and theWindow as they were, so headlessReset can still free it.
    if (failing(PlatformStep::DestroyWindow) || !window || window != theWindow) return false;
    headlessDestroySurface(window->surface);
    delete window;
    theWindow = nullptr;
    headlessRecord.windowExists = false;
    return true;
}

void nativeShowWindow(NativeWindow*) { note("show window"); }

NativeDevice* nativeGetDevice(NativeWindow* window) {
    note("get device");
    if (failing(PlatformStep::GetDevice) || !window) return nullptr;
    // The surface is made on the first request and kept, so asking again gives the same device.
    if (!window->surface.surface) window->surface = headlessCreateSurface(window->width, window->height);
    return window->surface.surface ? reinterpret_cast<NativeDevice*>(window) : nullptr;
}

bool nativeReleaseDevice(NativeWindow* window, NativeDevice* device) {
    note("release device");
    // Nothing is freed here: the surface belongs to the window and goes with it in
    // nativeDestroyWindow.
    return !failing(PlatformStep::ReleaseDevice) && window && device == reinterpret_cast<NativeDevice*>(window);
}

int nativeChoosePixelFormat(NativeDevice* device, const PixelFormatRequest& request) {
    note("choose pixel format " + std::to_string(request.colourBits) + "/" + std::to_string(request.depthBits) +
         (request.doubleBuffer ? " double" : " single"));
    if (failing(PlatformStep::ChoosePixelFormat) || !device) return 0;
    // 1 is the only format number handed out, and nativeSetPixelFormat refuses others.
    return 1;
}

bool nativeSetPixelFormat(NativeDevice* device, int format, const PixelFormatRequest& request) {
    note("set pixel format " + std::to_string(format));
    if (failing(PlatformStep::SetPixelFormat) || !device || format != 1) return false;
    // The surface's configuration decides what its contexts speak: one for GL ES
    // replaces the desktop one the device was made with.
    auto* window = reinterpret_cast<NativeWindow*>(device);
    // With desktopContextOnly a request for GL ES 3.0 quietly gets a desktop surface, and
    // contextEs3 later records false.
    const bool es3 = request.api == GlApi::Es3 && !headlessScript.desktopContextOnly;
    const HeadlessApi api = es3 ? HeadlessApi::Es3 : HeadlessApi::DesktopGl;
    // This has to come before nativeCreateContext, since a context made earlier would have been
    // created for the surface destroyed here.
    if (window->surface.api != api) {
        headlessDestroySurface(window->surface);
        window->surface = headlessCreateSurface(window->width, window->height, api);
    }
    return window->surface.surface != nullptr;
}

NativeContext* nativeCreateContext(NativeDevice* device) {
    note("create context");
    if (failing(PlatformStep::CreateContext) || !device) return nullptr;
    auto* window = reinterpret_cast<NativeWindow*>(device);
    windowContext = static_cast<NativeContext*>(headlessCreateContext(window->surface));
    headlessRecord.contextEs3 = windowContext && window->surface.api == HeadlessApi::Es3;
    return windowContext;
}

bool nativeMakeCurrent(NativeDevice* device, NativeContext* context) {
    // For a release the device is ignored and may be null, as headlessMakeWindowCurrent passes it.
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
    auto* window = reinterpret_cast<NativeWindow*>(device);
    bool ok = headlessMakeCurrent(&window->surface, context);
    headlessRecord.contextCurrent = ok;
    if (ok) currentContext = context;
    return ok;
}

bool nativeDeleteContext(NativeContext* context) {
    note("delete context");
    if (failing(PlatformStep::DeleteContext)) return false;
    // Both pointers are dropped before the deletion so that headlessReset does not delete the
    // context again. A scripted failure returns earlier and keeps them, leaving the deletion to
    // the reset.
    if (context == currentContext) currentContext = nullptr;
    if (context == windowContext) windowContext = nullptr;
    return headlessDeleteContext(context);
}

bool headlessMakeWindowCurrent(bool current) {
    if (!current) return nativeMakeCurrent(nullptr, nullptr);
    if (!theWindow || !windowContext) return false;
    // Going through nativeMakeCurrent means this bind is logged and obeys scripted failures too.
    return nativeMakeCurrent(reinterpret_cast<NativeDevice*>(theWindow), windowContext);
}

void nativeSwapBuffers(NativeDevice* device) {
    if (device) headlessSwap(reinterpret_cast<NativeWindow*>(device)->surface);
    headlessRecord.swaps++;
    // Time moves only here and in headlessSetMilliseconds: at 20 ms per swap, three swaps from 0
    // give 60. The count and clock advance before onSwap, so the hook sees them with this swap
    // included.
    clockMilliseconds += headlessScript.millisecondsPerSwap;
    if (headlessScript.onSwap) headlessScript.onSwap(headlessRecord.swaps);
}

void nativeDrawableSize(NativeWindow* window, int* width, int* height) {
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
        // Starting from 2, two allocations pass and bring the count to 0, and the third is
        // refused. The count then stays at 0, so later ones are refused as well.
        if (headlessScript.allocationsBeforeRefusal > 0) headlessScript.allocationsBeforeRefusal--;
        block = refused ? nullptr : startupCalloc(bytes);
        if (!block) note("allocation of " + std::to_string(bytes) + " bytes refused");
    }
    // The lock has been let go by now: platformExit deals with the workers first, and one that is
    // still allocating needs the mutex.
    if (!block) platformExit(1);
    return block;
}

void platformExit(int status) {
    leaveWorkerOrWaitForWorkers(status);
    note("exit " + std::to_string(status));
    // Only what the record shows as changed is put back, each with its own log line after the exit
    // line: "exit 1", "restore display mode", "show cursor".
    if (headlessRecord.displayModeChanged) nativeRestoreDisplayMode();
    if (headlessRecord.cursorHidden) nativeShowCursor(true);
    // A throw satisfies noreturn while keeping the process alive, so code between here and the
    // catcher must let HeadlessExit pass.
    throw HeadlessExit{status};
}

bool headlessOpenGl(int width, int height, HeadlessApi api) {
    // An open context is kept whatever size or interface is asked for; call headlessCloseGl first
    // to get a different one.
    if (plainContext) return true;
    plainSurface = headlessCreateSurface(width, height, api);
    plainContext = headlessCreateContext(plainSurface);
    // A surface that could not be made needs no test of its own, because its context comes back
    // null. headlessCloseGl then clears whichever parts exist.
    if (!plainContext || !headlessMakeCurrent(&plainSurface, plainContext)) {
        headlessCloseGl();
        return false;
    }
    return true;
}

void headlessCloseGl() {
    if (plainContext) {
        // Released first, then deleted, and the surface goes last. The release is skipped when no
        // plain context exists, so a window's current context is left alone.
        headlessMakeCurrent(nullptr, nullptr);
        headlessDeleteContext(plainContext);
    }
    plainContext = nullptr;
    headlessDestroySurface(plainSurface);
}
