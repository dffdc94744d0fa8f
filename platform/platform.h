// The few operating-system services the production needs, in our own words.
// Two backends implement this header: platform/sdl (the real window, over SDL2)
// and platform/headless (an offscreen GL context and a scripted viewer).
// Every operation that can fail reports it separately, so that each failure
// message of the window set-up can be reached.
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

// Modal question with Yes and No buttons, no owner window.
DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon);
// Modal message with an OK button, no owner window.
void platformShowMessage(const char* text, const char* caption, DialogIcon icon);

// ---- window messages -----------------------------------------------------------

// Message numbers and packing follow the classic window-message conventions the
// shell's window procedure was written for: WM_SIZE carries width in the low and
// height in the high word of lParam; WM_ACTIVATE carries "minimised" in the high
// word of wParam; key messages carry the virtual-key code in wParam.
enum : uint32_t {
    MSG_SIZE = 0x0005,
    MSG_ACTIVATE = 0x0006,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_KEYDOWN = 0x0100,
    MSG_KEYUP = 0x0101,
    MSG_SYSCOMMAND = 0x0112,
    MSG_LBUTTONDOWN = 0x0201,
    MSG_OTHER = 0xFFFF,  // any event the production does not handle
};

enum : uintptr_t {
    SYS_SCREENSAVE = 0xF140,
    SYS_MONITORPOWER = 0xF170,
    SYS_OTHER = 0xF000,
};

enum : uint8_t { KEY_ESCAPE = 0x1B };

struct PlatformWindow;   // a window of the production
struct PlatformDevice;   // the window's drawing surface ("device context")
struct PlatformContext;  // an OpenGL rendering context

struct WindowMessage {
    PlatformWindow* window;  // none for the quit message
    uint32_t message;        // MSG_*
    uintptr_t wParam;
    intptr_t lParam;
};

using WindowProcedure = intptr_t (*)(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Registers the procedure that dispatched messages reach; one class per process.
bool platformRegisterWindowClass(WindowProcedure procedure);
bool platformUnregisterWindowClass();

// Takes the next waiting message without blocking; false when none waits.
bool platformPeekMessage(WindowMessage* out);
// Hands a message to the registered window procedure and returns its result.
intptr_t platformDispatchMessage(const WindowMessage& message);
// What a message does when the window procedure does not handle it itself.
intptr_t platformDefaultWindowProcedure(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues the quit message; the next peek after the waiting messages returns it.
void platformPostQuitMessage(int exitCode);

// ---- display mode and cursor ------------------------------------------------------

// Switches to a temporary full-screen mode; false when the display has no such mode.
bool platformSetFullscreenMode(int width, int height, int bitsPerPixel);
// Returns the display to the desktop's own mode; false if that failed.
bool platformRestoreDisplayMode();
void platformShowCursor(bool show);

// ---- window and GL context ------------------------------------------------------------

enum class WindowStyle { Popup, Normal };  // popup: full-screen, no frame; normal: framed, resizable

// Creates a window whose client area is width by height pixels, at (0, 0), not yet shown.
PlatformWindow* platformCreateWindow(const char* title, int width, int height, WindowStyle style);
bool platformDestroyWindow(PlatformWindow* window);
// Shows the window, raises it and gives it the keyboard focus.
void platformShowWindow(PlatformWindow* window);

struct PixelFormatRequest {
    int colourBits;  // 32: RGBA of 8 bits each in the colour buffer
    int depthBits;   // 16
    bool doubleBuffer;
};

PlatformDevice* platformGetDevice(PlatformWindow* window);
bool platformReleaseDevice(PlatformWindow* window, PlatformDevice* device);
// Returns a format number above 0, or 0 when no format suits.
int platformChoosePixelFormat(PlatformDevice* device, const PixelFormatRequest& request);
bool platformSetPixelFormat(PlatformDevice* device, int format, const PixelFormatRequest& request);

PlatformContext* platformCreateContext(PlatformDevice* device);
// Makes the context current on this thread; a null context releases the current one.
bool platformMakeCurrent(PlatformDevice* device, PlatformContext* context);
bool platformDeleteContext(PlatformContext* context);

// Presents the back buffer.
void platformSwapBuffers(PlatformDevice* device);

// The drawable's size in pixels (the viewport follows it).
void platformDrawableSize(PlatformWindow* window, int* width, int* height);

// ---- time and process -----------------------------------------------------------------

// Milliseconds since the process started.
uint32_t platformMilliseconds();

// Ends the process with the status. A full-screen mode still in force is restored
// and the cursor shown first, as on every other way out of the process.
[[noreturn]] void platformExit(int status);
// Zero-filled memory for start-up tables, never freed; bytes 0 gives a valid block.
// When memory runs out it leaves through platformExit(1): every start-up allocation
// failure ends the same way, with the desktop restored.
void* platformAllocate(size_t bytes);
