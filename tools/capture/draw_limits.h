// The largest picture the current GL context can draw and read back whole: past
// its viewport limit GL clamps the viewport without an error, and the picture
// comes out squeezed into part of the frame. The one GL query of the capture's
// own, kept apart so that it can move to the layer that calls GL.
#pragma once

struct DrawLimits {
    int width = 0, height = 0;  // pixels; the smallest of the viewport, texture and renderbuffer limits
};

// Asks the current context (one must be current).
DrawLimits queryDrawLimits();
