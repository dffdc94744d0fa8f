// Offscreen GL on Windows: WGL has no surfaceless context, so the surface is a
// window that is never shown, with its own device context; its back buffer
// stands in for a window's.
#include "platform/headless/headless_gl.h"

#include <windows.h>

namespace {

// Makes, binds and destroys hidden windows with their WGL contexts. A HeadlessSurface carries the
// window in surface and its device context in config, and the later functions read them back from
// there. An empty surface stands for failure: asking it for a context gives null, and swapping or
// destroying it makes no system call. The pixel format is set while the surface is made, because
// wglCreateContext needs one on the device context.
constexpr const char* surfaceClass = "isoline-offscreen";

bool registerSurfaceClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA windowClass = {};
    // CS_OWNDC gives each window a private device context, so the pixel format stays on it for the
    // window's whole life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = surfaceClass;
    // After a failure the flag stays false and the next surface tries again; after a success the
    // early return avoids registering the same name twice, which Windows refuses.
    registered = RegisterClassA(&windowClass) != 0;
    return registered;
}

}  // namespace

HeadlessSurface headlessCreateSurface(int width, int height, HeadlessApi api) {
    if (api != HeadlessApi::DesktopGl) return HeadlessSurface{};  // no GL ES through WGL
    HeadlessSurface surface;
    if (!registerSurfaceClass()) return surface;
    HWND window = CreateWindowExA(0, surfaceClass, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return surface;
    HDC device = GetDC(window);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.cDepthBits = 16;
    format.iLayerType = PFD_MAIN_PLANE;
    int chosen = device ? ChoosePixelFormat(device, &format) : 0;
    // Without a device context chosen is 0, so SetPixelFormat is not reached. The handles go into
    // the surface only after this point, so the caller gets an empty one.
    if (chosen == 0 || !SetPixelFormat(device, chosen, &format)) {
        if (device) ReleaseDC(window, device);
        DestroyWindow(window);
        return surface;
    }
    surface.config = device;
    surface.surface = window;
    surface.width = width;
    surface.height = height;
    return surface;
}

void headlessDestroySurface(HeadlessSurface& surface) {
    if (surface.surface) {
        // The device context goes first, since ReleaseDC needs the window it came from.
        ReleaseDC(static_cast<HWND>(surface.surface), static_cast<HDC>(surface.config));
        DestroyWindow(static_cast<HWND>(surface.surface));
    }
    surface = HeadlessSurface{};
}

void* headlessCreateContext(const HeadlessSurface& surface) {
    if (!surface.surface) return nullptr;
    return wglCreateContext(static_cast<HDC>(surface.config));
}

bool headlessMakeCurrent(const HeadlessSurface* surface, void* context) {
    // Either argument being null releases whatever context is current on this thread.
    if (!context || !surface) return wglMakeCurrent(nullptr, nullptr) != 0;
    return wglMakeCurrent(static_cast<HDC>(surface->config), static_cast<HGLRC>(context)) != 0;
}

bool headlessDeleteContext(void* context) { return context && wglDeleteContext(static_cast<HGLRC>(context)) != 0; }

void headlessSwap(const HeadlessSurface& surface) {
    if (surface.surface) SwapBuffers(static_cast<HDC>(surface.config));
}
