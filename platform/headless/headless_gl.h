// EGL pieces of the headless backend.
#pragma once

#include "platform/headless/headless.h"  // HeadlessApi

struct HeadlessSurface {
    HeadlessApi api = HeadlessApi::DesktopGl;  // what contexts made on it speak
    void* config = nullptr;                    // EGLConfig
    void* surface = nullptr;                   // EGLSurface, a pbuffer
    int width = 0;
    int height = 0;
};

// A surface whose configuration can draw with api (desktop GL only on Windows).
HeadlessSurface headlessCreateSurface(int width, int height, HeadlessApi api = HeadlessApi::DesktopGl);
void headlessDestroySurface(HeadlessSurface& surface);
void* headlessCreateContext(const HeadlessSurface& surface);  // EGLContext of the surface's api, or null
// A null context (or surface) makes no context current.
bool headlessMakeCurrent(const HeadlessSurface* surface, void* context);
bool headlessDeleteContext(void* context);
void headlessSwap(const HeadlessSurface& surface);
