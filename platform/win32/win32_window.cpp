// Window, display mode, cursor, pixel format and WGL context, clock and exit over
// the Windows interfaces. Handles travel as the backend's opaque pointers: a
// NativeWindow is an HWND, a NativeDevice an HDC, a NativeContext an HGLRC.
#include "platform/native_window.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"
#include "platform/startup_memory.h"
#include "platform/worker_exit.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

HWND asWindow(NativeWindow* window) { return reinterpret_cast<HWND>(window); }
HDC asDevice(NativeDevice* device) { return reinterpret_cast<HDC>(device); }
HGLRC asContext(NativeContext* context) { return reinterpret_cast<HGLRC>(context); }

struct DisplayState {
    bool modeChanged = false;  // a full-screen mode is in force
    bool cursorHidden = false;
    bool exitHookInstalled = false;
};

DisplayState display;

WIN32_SYSTEM_ENTRY void restoreAtExit() { win32RestoreDesktop(); }

void installExitHook() {
    if (display.exitHookInstalled) return;
    std::atexit(restoreAtExit);
    display.exitHookInstalled = true;
}

PIXELFORMATDESCRIPTOR describe(const PixelFormatRequest& request) {
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (request.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(request.colourBits);
    format.cDepthBits = static_cast<BYTE>(request.depthBits);
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

}  // namespace

void win32RestoreDesktop() {
    if (display.modeChanged) nativeRestoreDisplayMode();
    if (display.cursorHidden) nativeShowCursor(true);
}

bool nativeSetFullscreenMode(int width, int height, int bitsPerPixel) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    // CDS_FULLSCREEN: a temporary mode, dropped by the system if the process dies.
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
    display.modeChanged = true;
    installExitHook();
    return true;
}

bool nativeRestoreDisplayMode() {
    display.modeChanged = false;
    return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
}

void nativeShowCursor(bool show) {
    // ShowCursor keeps a display count; step it until the cursor is where we want it.
    if (show) {
        while (ShowCursor(TRUE) < 0) {}
    } else {
        while (ShowCursor(FALSE) >= 0) {}
        installExitHook();
    }
    display.cursorHidden = !show;
}

NativeWindow* nativeCreateWindow(const char* title, int width, int height, NativeStyle style) {
    DWORD windowStyle, extendedStyle;
    if (style == NativeStyle::Popup) {
        windowStyle = WS_POPUP;
        extendedStyle = WS_EX_APPWINDOW;
    } else {
        windowStyle = WS_OVERLAPPEDWINDOW;
        extendedStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    }
    // The frame goes around the client area, which is exactly width by height.
    RECT frame = {0, 0, width, height};
    if (!AdjustWindowRectEx(&frame, windowStyle, FALSE, extendedStyle)) return nullptr;
    HWND window =
        CreateWindowExA(extendedStyle, win32ClassName, title, windowStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, win32Instance(), nullptr);
    return reinterpret_cast<NativeWindow*>(window);
}

bool nativeDestroyWindow(NativeWindow* window) { return window && DestroyWindow(asWindow(window)) != 0; }

void nativeShowWindow(NativeWindow* window) {
    ShowWindow(asWindow(window), SW_SHOW);
    SetForegroundWindow(asWindow(window));
    SetFocus(asWindow(window));
}

NativeDevice* nativeGetDevice(NativeWindow* window) {
    if (!window) return nullptr;
    return reinterpret_cast<NativeDevice*>(GetDC(asWindow(window)));
}

bool nativeReleaseDevice(NativeWindow* window, NativeDevice* device) {
    return window && device && ReleaseDC(asWindow(window), asDevice(device)) == 1;
}

int nativeChoosePixelFormat(NativeDevice* device, const PixelFormatRequest& request) {
    if (!device) return 0;
    const PIXELFORMATDESCRIPTOR format = describe(request);
    return ChoosePixelFormat(asDevice(device), &format);
}

bool nativeSetPixelFormat(NativeDevice* device, int format, const PixelFormatRequest& request) {
    // WGL's formats make desktop GL contexts only.
    if (!device || format <= 0 || request.api != GlApi::DesktopGl) return false;
    const PIXELFORMATDESCRIPTOR descriptor = describe(request);
    return SetPixelFormat(asDevice(device), format, &descriptor) != 0;
}

NativeContext* nativeCreateContext(NativeDevice* device) {
    if (!device) return nullptr;
    return reinterpret_cast<NativeContext*>(wglCreateContext(asDevice(device)));
}

bool nativeMakeCurrent(NativeDevice* device, NativeContext* context) {
    if (!context) return wglMakeCurrent(nullptr, nullptr) != 0;
    return wglMakeCurrent(asDevice(device), asContext(context)) != 0;
}

bool nativeDeleteContext(NativeContext* context) { return context && wglDeleteContext(asContext(context)) != 0; }

void nativeSwapBuffers(NativeDevice* device) {
    if (device) SwapBuffers(asDevice(device));
}

void nativeDrawableSize(NativeWindow* window, int* width, int* height) {
    RECT client = {};
    GetClientRect(asWindow(window), &client);
    *width = client.right - client.left;
    *height = client.bottom - client.top;
}

uint32_t platformMilliseconds() {
    // The run-time library's clock counts wall time from the process start here.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::clock()) * 1000u / CLOCKS_PER_SEC);
}

void* platformAllocate(size_t bytes) {
    void* block = startupCalloc(bytes);
    if (!block) platformExit(1);
    return block;
}

void platformExit(int status) {
    leaveWorkerOrWaitForWorkers(status);
    win32RestoreDesktop();
    // Leave without running static destructors: the audio thread may still be
    // mixing from globals they would tear down.
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));
}
