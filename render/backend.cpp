/*
 * Keeps the one global by which the layer's calls pick their GL, and switches it only to a backend
 * this build contains; a refused switch leaves the choice as it was.
 */
#include "render/backend.h"

#if defined(ISOLINE_RENDER_GLES3_ONLY)
// The browser build has GL ES 3 (WebGL 2) and nothing else.
RenderBackend renderBackendChosen = RenderBackend::Gles3;
#else
RenderBackend renderBackendChosen = RenderBackend::Gl11;
#endif

bool renderUseBackend(RenderBackend backend) {
#if !defined(ISOLINE_RENDER_GLES3)
    if (backend == RenderBackend::Gles3) return false;
#endif
#if defined(ISOLINE_RENDER_GLES3_ONLY)
    if (backend == RenderBackend::Gl11) return false;
#endif
    renderBackendChosen = backend;
    return true;
}

RenderBackend renderBackendInUse() { return renderBackendChosen; }
