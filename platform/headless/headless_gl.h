// EGL pieces of the headless backend.
#pragma once

struct HeadlessSurface {
    void* config = nullptr;   // EGLConfig
    void* surface = nullptr;  // EGLSurface, a pbuffer
    int width = 0;
    int height = 0;
};

HeadlessSurface headlessCreateSurface(int width, int height);
void headlessDestroySurface(HeadlessSurface& surface);
void* headlessCreateContext(const HeadlessSurface& surface);  // EGLContext or null
// A null context (or surface) makes no context current.
bool headlessMakeCurrent(const HeadlessSurface* surface, void* context);
bool headlessDeleteContext(void* context);
void headlessSwap(const HeadlessSurface& surface);
