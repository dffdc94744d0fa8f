// The window's steps (native_window.h) over the page's canvas: the canvas is the
// window and its own drawing surface, its WebGL 2 context the GL context. A
// full-screen mode is the page's full screen, which only the page's script may
// request (in the viewer's gesture): asking for it here always succeeds, and the
// page leaves full screen when the mode is restored.
#include "platform/native_window.h"
#include "platform/web/canvas_fit.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <string>

struct NativeWindow {
    std::string selector;
    int width = 0, height = 0;  // the canvas's drawing buffer
};

EM_JS(double, webPageWidth, (), { return window.innerWidth; });
EM_JS(double, webPageHeight, (), { return window.innerHeight; });
EM_JS(int, webPageInFullscreen, (), { return document.fullscreenElement ? 1 : 0; });

namespace {

// The largest drawing buffer asked for: past this a browser may quietly give a smaller one.
constexpr int largestWidth = 4096, largestHeight = 3072;

WebCanvas described;
std::string describedSelector = described.selector;
NativeWindow* theWindow = nullptr;
PixelFormatRequest chosenFormat = {32, 16, true, GlApi::Es3};
bool fullscreenAsked = false;

CanvasFit fitToPage() {
    return fitCanvas(webPageWidth(), webPageHeight(), emscripten_get_device_pixel_ratio(), largestWidth, largestHeight);
}

// The buffer of width x height pixels, shown at its size in CSS pixels (one pixel per
// device pixel when it follows the page; scaled to fit the page otherwise).
void sizeCanvas(NativeWindow* window, int width, int height) {
    const char* selector = window->selector.c_str();
    emscripten_set_canvas_element_size(selector, width, height);
    window->width = width;
    window->height = height;
    // The page's own fit gives the room; a fixed buffer is scaled into it.
    const CanvasFit page = fitToPage();
    const double scale = std::min(page.cssWidth / width, page.cssHeight / height);
    emscripten_set_element_css_size(selector, width * scale, height * scale);
}

}  // namespace

void webDescribeCanvas(const WebCanvas& canvas) {
    described = canvas;
    describedSelector = canvas.selector;
    described.selector = describedSelector.c_str();
}

void webCanvasFitPage(int* width, int* height) {
    const CanvasFit fit = fitToPage();
    *width = fit.width;
    *height = fit.height;
}

bool webFullscreenAsked() { return fullscreenAsked; }

bool webInFullscreen() { return webPageInFullscreen() != 0; }

bool webRefitCanvas(int* width, int* height) {
    if (!theWindow) return false;
    int w = theWindow->width, h = theWindow->height;
    if (described.followPage) webCanvasFitPage(&w, &h);
    const bool changed = w != theWindow->width || h != theWindow->height;
    sizeCanvas(theWindow, w, h);  // the CSS size follows the page either way
    *width = w;
    *height = h;
    return changed;
}

bool nativeSetFullscreenMode(int, int, int) {
    fullscreenAsked = true;
    return true;
}

bool nativeRestoreDisplayMode() {
    fullscreenAsked = false;
    if (webInFullscreen()) emscripten_exit_fullscreen();
    return true;
}

// The page's cursor is the page's: a full-screen production hides it in its CSS.
void nativeShowCursor(bool) {}

NativeWindow* nativeCreateWindow(const char*, int width, int height, NativeStyle) {
    int existing[2] = {0, 0};
    if (emscripten_get_canvas_element_size(describedSelector.c_str(), &existing[0], &existing[1]) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return nullptr;  // the page has no such canvas
    theWindow = new NativeWindow{describedSelector, 0, 0};
    sizeCanvas(theWindow, width, height);
    webStartListening();
    return theWindow;
}

bool nativeDestroyWindow(NativeWindow* window) {
    if (!window || window != theWindow) return false;
    webStopListening();
    delete theWindow;
    theWindow = nullptr;
    return true;
}

void nativeShowWindow(NativeWindow*) {}

NativeDevice* nativeGetDevice(NativeWindow* window) {
    // The canvas is its own drawing surface.
    return window ? reinterpret_cast<NativeDevice*>(window) : nullptr;
}

bool nativeReleaseDevice(NativeWindow* window, NativeDevice* device) {
    return window && device == reinterpret_cast<NativeDevice*>(window);
}

// The canvas's context speaks WebGL 2, which is GL ES 3.0: only that is offered.
int nativeChoosePixelFormat(NativeDevice* device, const PixelFormatRequest& request) {
    if (!device || request.api != GlApi::Es3) return 0;
    return request.colourBits == 32 && request.depthBits <= 24 ? 1 : 0;
}

bool nativeSetPixelFormat(NativeDevice* device, int format, const PixelFormatRequest& request) {
    if (!device || format != 1) return false;
    chosenFormat = request;
    return true;
}

NativeContext* nativeCreateContext(NativeDevice* device) {
    if (!device) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // RGBA of 8 bits each, as the native back buffer: the pictures copied into textures
    // keep their alpha. Premultiplied over the page's black, what shows is the colour
    // alone, as a native window shows it.
    attributes.alpha = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.depth = chosenFormat.depthBits > 0 ? EM_TRUE : EM_FALSE;  // 16 bits or more
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // one sample a pixel, as the production draws natively
    attributes.preserveDrawingBuffer = described.preserveDrawingBuffer ? EM_TRUE : EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(reinterpret_cast<NativeWindow*>(device)->selector.c_str(), &attributes);
    return context > 0 ? reinterpret_cast<NativeContext*>(context) : nullptr;
}

bool nativeMakeCurrent(NativeDevice*, NativeContext* context) {
    return emscripten_webgl_make_context_current(reinterpret_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context)) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}

bool nativeDeleteContext(NativeContext* context) {
    return context && emscripten_webgl_destroy_context(reinterpret_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context)) ==
                          EMSCRIPTEN_RESULT_SUCCESS;
}

// The browser shows the drawing buffer once the page's animation frame returns.
void nativeSwapBuffers(NativeDevice*) {}

void nativeDrawableSize(NativeWindow* window, int* width, int* height) {
    *width = window->width;
    *height = window->height;
}
