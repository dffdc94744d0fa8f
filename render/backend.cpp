#include "render/backend.h"

RenderBackend renderBackendChosen = RenderBackend::Gl11;

bool renderUseBackend(RenderBackend backend) {
#if !defined(ISOLINE_RENDER_GLES3)
    if (backend == RenderBackend::Gles3) return false;
#endif
    renderBackendChosen = backend;
    return true;
}

RenderBackend renderBackendInUse() { return renderBackendChosen; }
