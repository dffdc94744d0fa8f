// What each backend provides to the shared window opening and closing
// (window_opening.cpp): the single steps, each failing on its own, over the
// system's own window, drawing surface and GL context. Only backends include this.
#pragma once

#include "platform/platform.h"

struct NativeWindow;   // the system's window
struct NativeDevice;   // the window's drawing surface ("device context")
struct NativeContext;  // an OpenGL rendering context

enum class NativeStyle { Popup, Normal };  // popup: full-screen, no frame; normal: framed, resizable

struct PixelFormatRequest {
    int colourBits;  // 32: RGBA of 8 bits each in the colour buffer
    int depthBits;   // 16
    bool doubleBuffer;
    GlApi api;  // the interface the context made for the format will speak
};

// Registers the class whose windows deliver their events to the shared pump
// (event_pump.h); false when the system refuses.
bool nativeRegisterClass();
bool nativeUnregisterClass();

// Switches to a temporary full-screen mode; false when the display has no such mode.
bool nativeSetFullscreenMode(int width, int height, int bitsPerPixel);
// Returns the display to the desktop's own mode; false if that failed.
bool nativeRestoreDisplayMode();
void nativeShowCursor(bool show);

// Creates a window whose client area is width by height pixels, at (0, 0), not yet shown.
NativeWindow* nativeCreateWindow(const char* title, int width, int height, NativeStyle style);
bool nativeDestroyWindow(NativeWindow* window);
// Shows the window, raises it and gives it the keyboard focus.
void nativeShowWindow(NativeWindow* window);

NativeDevice* nativeGetDevice(NativeWindow* window);
bool nativeReleaseDevice(NativeWindow* window, NativeDevice* device);
// Returns a format number above 0, or 0 when no format suits.
int nativeChoosePixelFormat(NativeDevice* device, const PixelFormatRequest& request);
bool nativeSetPixelFormat(NativeDevice* device, int format, const PixelFormatRequest& request);

NativeContext* nativeCreateContext(NativeDevice* device);
// Makes the context current on this thread; a null context releases the current one.
bool nativeMakeCurrent(NativeDevice* device, NativeContext* context);
bool nativeDeleteContext(NativeContext* context);

void nativeSwapBuffers(NativeDevice* device);
void nativeDrawableSize(NativeWindow* window, int* width, int* height);

// Forgets the window record and any window left open (the headless backend's reset
// between runs in one process).
void windowOpeningReset();
