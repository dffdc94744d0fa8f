// The few operating-system services the production needs, in our own words.
// Three backends implement this header: platform/sdl (the real window on Linux,
// over SDL2), platform/win32 (the real window on Windows) and platform/headless
// (an offscreen GL context and a scripted viewer). The window opens in one call
// that says which of its steps failed, so that the shell can show each failure
// message of the window set-up.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- dialogs -----------------------------------------------------------------

enum class DialogIcon { Question, Information, Exclamation, Stop };

enum class DialogAnswer {
    Yes,
    No,
    Ok,
    Failed,  // no dialog could be shown (no display); callers treat it as "not No"
};

// A box cannot poll for interrupts while it waits: an interrupt (platform/interrupts.h)
// caught before or while a box is shown ends the process at once with its status
// (128 + the signal's number), and the box goes with it. Nothing is left to restore
// then: no box is shown while a full-screen mode is in force.

// Modal question with Yes and No buttons, no owner window.
DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon);
// Modal message with an OK button, no owner window.
void platformShowMessage(const char* text, const char* caption, DialogIcon icon);

// ---- events ---------------------------------------------------------------------

enum class EventKind : uint8_t {
    Resized,         // width, height: the new client size in pixels
    Activated,       // minimised: true when the window went to the task bar, false when shown again
    KeyDown,         // key: the virtual-key code
    KeyUp,           // key: the virtual-key code
    SystemCommand,   // command: what the system is about to do
    LeftButtonDown,  // a left click in the client area
    Close,           // the viewer closes the window
    Quit,            // the quit event of platformPostQuit; status: its exit code
    Other,           // anything else; the production leaves it to the platform
};

enum class SystemCommand : uint8_t { ScreenSave, MonitorPower, Other };

enum : uint8_t { KEY_ESCAPE = 0x1B };

struct PlatformEvent {
    EventKind kind = EventKind::Other;
    uint8_t key = 0;                               // KeyDown, KeyUp: virtual-key code (Escape = KEY_ESCAPE)
    int width = 0;                                 // Resized: pixels, 0..65535
    int height = 0;                                // Resized: pixels, 0..65535
    bool minimised = false;                        // Activated
    SystemCommand command = SystemCommand::Other;  // SystemCommand
    // The exit status the loop gives when this is the last event it took before
    // Escape ended it: the word the classic window message carries (a key's code,
    // 1 for a click, the quit's exit code, 0 for most others; platform/events.h).
    int status = 0;
};

// The window's handler: true when it handled the event, false to leave it to the
// platform's default processing (for a screen-saver command: let it start).
using EventHandler = bool (*)(const PlatformEvent& event);

// Takes the next waiting event without blocking and hands it to the window's
// handler (the quit event excepted); false when none waits. The quit event comes
// only after every event that was waiting when it was posted.
bool platformNextEvent(PlatformEvent* out);
// Queues the quit event with its exit code.
void platformPostQuit(int exitCode);

// ---- window and GL context ------------------------------------------------------------

struct PlatformWindow;  // the production's window with its drawing surface and GL context

// The steps of platformOpenWindow, in the order they run; each can fail on its own.
enum class OpenStep : uint8_t {
    None,               // nothing failed: the window is open
    RegisterClass,      // the window class (the handler) could not be registered; nothing else was done
    FullscreenRefused,  // no such full-screen mode, and windowedInstead said no; only the class was made
    CreateWindow,
    GetDevice,          // the window's drawing surface
    ChoosePixelFormat,  // no format suits the description
    SetPixelFormat,
    CreateContext,
    MakeCurrent,  // the context could not be made current on this thread
};

// What the window's GL context speaks: desktop GL (the GL 1.1 calls), or GL ES 3.0.
enum class GlApi : uint8_t { DesktopGl, Es3 };

struct WindowDescription {
    const char* title = "";  // window title
    int width = 640;         // client area in pixels
    int height = 480;
    int colourBits = 32;  // RGBA of 8 bits each in the colour buffer; also the full-screen depth
    int depthBits = 16;
    bool doubleBuffer = true;
    GlApi api = GlApi::DesktopGl;    // GL ES 3.0 only on Linux: elsewhere the pixel format is refused
    bool fullscreen = false;         // a full-screen mode of width x height x colourBits, a popup, no cursor
    EventHandler handler = nullptr;  // required: receives every event of the window
    // Asked when the full-screen mode is not available: true goes on in a normal
    // window; false (or none given) ends the opening with FullscreenRefused.
    bool (*windowedInstead)() = nullptr;
};

struct WindowOpening {
    OpenStep failed = OpenStep::None;  // None: shown, raised, focused, its context current
    bool fullscreen = false;           // the full-screen mode is in force (false after falling back to a window)
    // What was made so far, for platformCloseWindow; none when the opening failed
    // at RegisterClass or FullscreenRefused (then nothing needs closing).
    PlatformWindow* window = nullptr;
};

// Opens the one window of the process: registers the handler's class, switches
// the display mode and hides the cursor (full screen), creates the window at
// (0, 0) with exactly the client size, chooses and sets the pixel format, creates
// the context and makes it current, and shows the window. Stops at the first step
// that fails and reports it, leaving what was made for platformCloseWindow.
// Precondition: no window is open, a handler is given, sizes are above 0.
WindowOpening platformOpenWindow(const WindowDescription& description);

// The steps of platformCloseWindow that can fail, in the order they run.
enum class CloseStep : uint8_t { ReleaseCurrent, DeleteContext, ReleaseDevice, DestroyWindow, UnregisterClass };

// Puts back the desktop's display mode and the cursor if the opening changed
// them, then releases the context, the surface, the window and the class, each
// that exists (the class always counts). Every step runs even if an earlier one
// failed; `failed` (when given) hears each failure as it happens. A window of
// none closes only the class.
void platformCloseWindow(PlatformWindow* window, void (*failed)(CloseStep step));

// Presents the back buffer; with no window (a plain offscreen context) nothing is shown.
void platformSwapBuffers(PlatformWindow* window);

// The drawable's size in pixels (the viewport follows it); 0 by 0 for none.
void platformDrawableSize(PlatformWindow* window, int* width, int* height);

// ---- time and process -----------------------------------------------------------------

// Milliseconds since the process started.
uint32_t platformMilliseconds();

// Ends the process with the status. A full-screen mode still in force is restored
// and the cursor shown first, as on every other way out of the process; nothing else
// is torn down (the window, its GL context, the display connection and the sound
// device end with the process).
[[noreturn]] void platformExit(int status);
// Zero-filled memory for start-up tables, never freed; bytes 0 gives a valid block.
// When memory runs out it leaves through platformExit(1): every start-up allocation
// failure ends the same way, with the desktop restored.
void* platformAllocate(size_t bytes);
