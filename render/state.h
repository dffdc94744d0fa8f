// The layer's own bookkeeping, whichever backend draws: what its rules (render.h) are
// checked against in the checked builds, and the matrix stacks' selection and depths,
// which the GL ES 3 backend's stacks use as theirs. render.h's calls keep it before
// they reach a backend (render/backend.h). One record, touched only on the thread the
// context is current on, started afresh by renderStartUp.
#pragma once

#include "platform/check.h"
#include "render/render.h"

#include <vector>

struct RenderState {
    RenderMatrix selected = RenderMatrix::ModelView;
    int stackDepth[3] = {1, 1, 1};  // entries on each stack, 1..renderStackDepth
    bool arraysSet = false;         // renderVertexArrays was called: draws have vertices
    // The GL 1.1 backend's alone:
    bool recordingMesh = false;  // a static mesh is being made: its draws are not queued
    // Each texture's size (width << 16 | height) as the last upload or copy defined it, by name.
    std::vector<uint32_t> textureSizes;
};
extern RenderState renderState;

// The index of a stack in renderState.stackDepth and renderStackDepth.
inline int renderStackIndex(RenderMatrix which) { return static_cast<int>(which); }

// A push or pop counted on the selected stack, before a backend makes it: both the
// GL 1.1 entry points and the browser's GL ES 3 ones (gles3_entry_points.cpp) call these.
inline void renderStatePush() {
    const int k = renderStackIndex(renderState.selected);
    ISOLINE_ASSERT(renderState.stackDepth[k] < renderStackDepth[k], "a push never overflows its stack");
    renderState.stackDepth[k]++;
}
inline void renderStatePop() {
    int& depth = renderState.stackDepth[renderStackIndex(renderState.selected)];
    ISOLINE_ASSERT(depth > 1, "a pop never takes a stack's last entry");
    depth--;
}
