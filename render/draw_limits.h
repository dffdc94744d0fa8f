// The largest picture a context can draw and read back whole, from the limits its GL
// reports: both backends ask their GL and reduce the answers here.
#pragma once

#include "render/render.h"

#include <algorithm>

// The viewport's limit, cut to the texture and renderbuffer edges (pixels); an edge of
// 0, which a GL without framebuffer objects leaves, is no limit.
inline RenderLimits smallestDrawLimits(int viewportWidth, int viewportHeight, int textureEdge, int renderbufferEdge) {
    RenderLimits limits{viewportWidth, viewportHeight};
    for (const int edge : {textureEdge, renderbufferEdge}) {
        if (edge > 0) {
            limits.width = std::min(limits.width, edge);
            limits.height = std::min(limits.height, edge);
        }
    }
    return limits;
}
