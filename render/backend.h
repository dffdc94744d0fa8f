// Where the layer's calls go: each call of render.h checks its rules and keeps the
// layer's bookkeeping (render/state.h) for both backends, then tests RENDER_ON_GLES3,
// one test of one global, so the GL 1.1 path (thousands of calls a frame) pays a
// predictable branch and nothing else. A build without the GL ES 3 backend compiles
// the test away. The GL ES 3 backend's calls trust what was checked before them.
#pragma once

#include "render/render.h"

extern RenderBackend renderBackendChosen;

#if defined(ISOLINE_RENDER_GLES3)
#include "render/gles3.h"
#define RENDER_ON_GLES3(call)                                                \
    do {                                                                     \
        if (renderBackendChosen == RenderBackend::Gles3) return gles3::call; \
    } while (0)
// The same for a call with no result that the layer follows with backend-independent
// work (the flush policy's hooks): after runs on either backend.
#define RENDER_ON_GLES3_THEN(call, after)                  \
    do {                                                   \
        if (renderBackendChosen == RenderBackend::Gles3) { \
            gles3::call;                                   \
            after;                                         \
            return;                                        \
        }                                                  \
    } while (0)
#else
#define RENDER_ON_GLES3(call) \
    do {                      \
    } while (0)
#define RENDER_ON_GLES3_THEN(call, after) \
    do {                                  \
    } while (0)
#endif
