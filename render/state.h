// The layer's own bookkeeping: what its rules (render.h) are checked against in the
// checked builds. One record, touched only on the thread the context is current on.
#pragma once

#include "render/render.h"

#include <vector>

struct RenderState {
    RenderMatrix selected = RenderMatrix::ModelView;
    int stackDepth[3] = {1, 1, 1};  // entries on each stack, 1..renderStackDepth
    bool arraysSet = false;         // renderVertexArrays was called: draws have vertices
    bool recordingMesh = false;     // a static mesh is being made: its draws are not queued
    // Each texture's size (width << 16 | height) as the last upload or copy defined it, by name.
    std::vector<uint32_t> textureSizes;
};
extern RenderState renderState;
