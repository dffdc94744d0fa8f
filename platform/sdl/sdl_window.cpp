// Window, GL context, display mode and cursor over SDL2.
// SDL sets the display mode per window, so a full-screen request is checked
// against the display's modes first and takes effect when the popup window is
// created; restoring takes the window out of full screen again.
#include "platform/native_window.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/startup_memory.h"
#include "platform/worker_exit.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

struct NativeWindow {
    SDL_Window* window;
};

namespace {

struct DisplayState {
    bool videoReady = false;
    bool fullscreenRequested = false;  // a mode switch is in force (or pending the popup window)
    bool cursorHidden = false;
    bool exitHookInstalled = false;
    NativeWindow* window = nullptr;  // the one window of the production
};

DisplayState display;

// Says once, on standard error, why no window can open and what to do instead.
void explainNoDisplay(const char* why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr,
                 "isoline: no display to open a window on (%s). The production needs one: run it\n"
                 "under a virtual display, xvfb-run -a -s '-screen 0 640x480x24 -noreset' isoline --windowed,\n"
                 "or render it offscreen to a video with isoline-capture, which the source builds\n"
                 "(make video there; the release does not hold it).\n",
                 why);
}

// Leaves the desktop as it was found, whichever way the process ends: the display
// mode is the one thing the X server keeps after its client has gone.
void restoreDesktop() {
    if (display.fullscreenRequested) nativeRestoreDisplayMode();
    if (display.cursorHidden) nativeShowCursor(true);
}

// At the process's ordinary end (main returns), after the window's teardown deleted
// its context: SDL then closes the display and the devices in order.
void restoreDesktopAndQuit() {
    restoreDesktop();
    if (display.videoReady) SDL_Quit();
    display.videoReady = false;
}

}  // namespace

bool sdlEnsureVideo() {
    if (display.videoReady) return true;
    // The production never wants the screen saver while its window lives.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        explainNoDisplay(SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing; unless it
    // was asked for by name, that is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (showsNothing && !std::getenv("SDL_VIDEODRIVER")) {
        explainNoDisplay(std::getenv("DISPLAY") ? "the X server cannot be reached" : "DISPLAY is not set");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    display.videoReady = true;
    if (!display.exitHookInstalled) {
        std::atexit(restoreDesktopAndQuit);
        display.exitHookInstalled = true;
    }
    return true;
}

NativeWindow* sdlCurrentWindow() { return display.window; }

bool nativeSetFullscreenMode(int width, int height, int bitsPerPixel) {
    if (!sdlEnsureVideo()) return false;
    int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; i++) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        int bits = SDL_BITSPERPIXEL(mode.format);
        // 24-bit colour in a 32-bit pixel serves a 32-bit request, as on other systems.
        bool depthOk = bits == bitsPerPixel || (bitsPerPixel == 32 && bits == 24);
        if (mode.w == width && mode.h == height && depthOk) {
            display.fullscreenRequested = true;
            return true;
        }
    }
    return false;
}

bool nativeRestoreDisplayMode() {
    bool ok = true;
    if (display.window && display.window->window &&
        (SDL_GetWindowFlags(display.window->window) & SDL_WINDOW_FULLSCREEN)) {
        ok = SDL_SetWindowFullscreen(display.window->window, 0) == 0;
    }
    display.fullscreenRequested = false;
    return ok;
}

void nativeShowCursor(bool show) {
    if (!sdlEnsureVideo()) return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    display.cursorHidden = !show;
}

NativeWindow* nativeCreateWindow(const char* title, int width, int height, NativeStyle style) {
    if (!sdlEnsureVideo()) return nullptr;
    // The visual is chosen with the window, so the one pixel format the
    // production asks for (RGB 8-8-8, 16-bit depth, double buffered) is set now.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style == NativeStyle::Popup)
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window) return nullptr;
    SDL_DisableScreenSaver();
    display.window = new NativeWindow{window};
    return display.window;
}

bool nativeDestroyWindow(NativeWindow* window) {
    if (!window || !window->window) return false;
    SDL_DestroyWindow(window->window);
    if (display.window == window) display.window = nullptr;
    delete window;
    return true;
}

void nativeShowWindow(NativeWindow* window) {
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
}

NativeDevice* nativeGetDevice(NativeWindow* window) {
    // The window itself is the drawing surface.
    return window ? reinterpret_cast<NativeDevice*>(window) : nullptr;
}

bool nativeReleaseDevice(NativeWindow* window, NativeDevice* device) {
    return window && device == reinterpret_cast<NativeDevice*>(window);
}

int nativeChoosePixelFormat(NativeDevice* device, const PixelFormatRequest& request) {
    if (!device) return 0;
    bool colourOk = request.colourBits == 16 || request.colourBits == 24 || request.colourBits == 32;
    return colourOk && request.depthBits <= 24 ? 1 : 0;
}

bool nativeSetPixelFormat(NativeDevice* device, int format, const PixelFormatRequest& request) {
    if (!device || format != 1) return false;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request.doubleBuffer ? 1 : 0);
    // The context's interface is an attribute read when the context is made; the
    // desktop case puts back SDL's defaults (whatever version the driver gives).
    const bool es = request.api == GlApi::Es3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, es ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
    return true;
}

static SDL_Window* sdlWindowOf(NativeDevice* device) {
    return device ? reinterpret_cast<NativeWindow*>(device)->window : nullptr;
}

NativeContext* nativeCreateContext(NativeDevice* device) {
    SDL_Window* window = sdlWindowOf(device);
    if (!window) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    return reinterpret_cast<NativeContext*>(context);
}

bool nativeMakeCurrent(NativeDevice* device, NativeContext* context) {
    SDL_Window* window = sdlWindowOf(device);
    if (!context) return SDL_GL_MakeCurrent(window ? window : SDL_GL_GetCurrentWindow(), nullptr) == 0;
    return SDL_GL_MakeCurrent(window, reinterpret_cast<SDL_GLContext>(context)) == 0;
}

bool nativeDeleteContext(NativeContext* context) {
    if (!context) return false;
    SDL_GL_DeleteContext(reinterpret_cast<SDL_GLContext>(context));
    return true;
}

void nativeSwapBuffers(NativeDevice* device) {
    SDL_Window* window = sdlWindowOf(device);
    if (window) SDL_GL_SwapWindow(window);
}

void nativeDrawableSize(NativeWindow* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(window->window, width, height);
}

namespace {
const auto processStart = std::chrono::steady_clock::now();
}

uint32_t platformMilliseconds() {
    auto elapsed = std::chrono::steady_clock::now() - processStart;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void* platformAllocate(size_t bytes) {
    void* block = startupCalloc(bytes);
    if (!block) platformExit(1);
    return block;
}

// SDL is not shut down here: the process's end closes the display connection and the
// sound device itself. SDL_Quit would close the display with the window's context still
// current and drawing (this exit skips the teardown), and the display's closing destroys
// the GL driver's screen: llvmpipe then stops its rasteriser threads while the last
// flush's scene may still be starting, and a thread that wakes after the stop has been
// asked leaves, while the others wait at the scene's barrier for it and the exit waits
// for them, for ever (seen under load, the sound's failure right after start-up).
void platformExit(int status) {
    leaveWorkerOrWaitForWorkers(status);
    restoreDesktop();
    // Leave without running static destructors: the audio thread may still be
    // mixing from globals they would tear down. Flushing every stream also completes
    // SDL's disk sound file (its driver writes through the C library).
    std::fflush(nullptr);
    _exit(status);
}
