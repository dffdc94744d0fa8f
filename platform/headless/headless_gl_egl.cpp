// Offscreen GL through EGL on Mesa's surfaceless platform: a compatibility
// context (or a GL ES 3 one) on a pbuffer that behaves like a window's back buffer.
#include "platform/headless/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace {

// One display serves all surfaces and contexts here; it stays EGL_NO_DISPLAY until openDisplay has
// succeeded.
EGLDisplay display = EGL_NO_DISPLAY;

EGLDisplay openDisplay() {
    if (display != EGL_NO_DISPLAY) return display;
    // This is an extension entry point, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
    // Stored only after eglInitialize succeeds, so a failed attempt is tried afresh by the next
    // call and the other functions never see an uninitialised display.
    display = d;
    return display;
}

// EGL keeps the bound interface per thread, and context creation and making
// current both act on the bound one: each binds the api of its context first.
bool bindApi(HeadlessApi api) { return eglBindAPI(api == HeadlessApi::Es3 ? EGL_OPENGL_ES_API : EGL_OPENGL_API); }

EGLConfig chooseConfig(EGLDisplay d, HeadlessApi api) {
    // The colour, alpha and depth sizes are minimums: a 24-bit depth buffer also satisfies the 16
    // asked for.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 api == HeadlessApi::Es3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 16,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is checked as well.
    if (!eglChooseConfig(d, attributes, &config, 1, &count) || count < 1) return nullptr;
    return config;
}

}  // namespace

// The fields are filled only once the pbuffer exists. Every failure returns the default surface,
// whose null surface member makes headlessCreateContext return null and headlessSwap and
// headlessDestroySurface skip their EGL calls.
HeadlessSurface headlessCreateSurface(int width, int height, HeadlessApi api) {
    HeadlessSurface surface;
    EGLDisplay d = openDisplay();
    if (d == EGL_NO_DISPLAY) return surface;
    EGLConfig config = chooseConfig(d, api);
    if (!config) return surface;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(d, config, size);
    if (s == EGL_NO_SURFACE) return surface;
    surface.api = api;
    surface.config = config;
    surface.surface = s;
    surface.width = width;
    surface.height = height;
    return surface;
}

void headlessDestroySurface(HeadlessSurface& surface) {
    if (surface.surface) eglDestroySurface(display, surface.surface);
    // Clearing the handles makes a second destroy do nothing.
    surface = HeadlessSurface{};
}

void* headlessCreateContext(const HeadlessSurface& surface) {
    // The interface must be bound before eglCreateContext, which makes a context for whichever one
    // is bound; the attributes chosen below have to match it.
    if (!surface.surface || !bindApi(surface.api)) return nullptr;
    const EGLint desktop[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // EGL_NO_CONTEXT as the share argument gives each context its own textures, buffers and other
    // objects.
    EGLContext c =
        eglCreateContext(display, surface.config, EGL_NO_CONTEXT, surface.api == HeadlessApi::Es3 ? es3 : desktop);
    return c == EGL_NO_CONTEXT ? nullptr : c;
}

bool headlessMakeCurrent(const HeadlessSurface* surface, void* context) {
    // Before a display is open even a request to release the context returns false.
    if (display == EGL_NO_DISPLAY) return false;
    if (!context || !surface) return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // The same pbuffer is bound for drawing and for reading, so glReadPixels sees what was drawn.
    return bindApi(surface->api) &&
           eglMakeCurrent(display, surface->surface, surface->surface, static_cast<EGLContext>(context));
}

bool headlessDeleteContext(void* context) {
    // EGL puts off destroying a context that is still current until it is released.
    return context && display != EGL_NO_DISPLAY && eglDestroyContext(display, static_cast<EGLContext>(context));
}

void headlessSwap(const HeadlessSurface& surface) {
    // EGL defines swapping a pbuffer as having no effect and raising no error, so the drawn image
    // stays in it.
    if (surface.surface) eglSwapBuffers(display, surface.surface);
}
