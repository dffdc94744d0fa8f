// Start-up: the fixed render state and a black screen, then every builder of the
// start-up table in its fixed order, the unseen warm-up frames, then the clock.
#include "shell/production.h"

#include "platform/platform.h"
#include "render/render.h"
#include "script/startup_table.h"
#include "shell/clock.h"
#include "shell/state.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The software rasteriser allocates and frees its per-draw buffers (vertex outputs,
// uploads of client arrays, bins) many times a frame. With the C library's default
// thresholds those blocks are mapped and unmapped, or the heap's top trimmed, each
// time, and every frame pays page faults for memory it had a moment ago: keep
// freed memory mapped instead (the production's peak is a few hundred MiB at most).
void keepFreedMemoryMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

void setFixedRenderState() {
    renderStartUp();  // smooth shading, sphere-map generation (off for now), clear depth 1
    renderDepthTest(RenderDepthTest::LessEqual);
    renderBlend(RenderBlend::Over);
    renderEnable(RenderSwitch::DepthTest);
    renderEnable(RenderSwitch::CullBackFaces);
    renderEnable(RenderSwitch::Blending);
    renderEnable(RenderSwitch::Dithering);
    renderEnable(RenderSwitch::Texturing);
    renderDepthWrites(true);
    renderClear(RenderColourBuffer | RenderDepthBuffer);
    platformSwapBuffers(shellState.window);  // black while the content is built
}

}  // namespace

void startUp() {
    keepFreedMemoryMapped();
    setFixedRenderState();
    // The statuses of a GL that cannot make the production's objects: 3 without a
    // texture name, 2 without a display list.
    switch (buildContent(ContentOptions{})) {
        case ContentResult::Built: break;
        case ContentResult::NoTextureName: platformExit(3);
        case ContentResult::NoStaticMeshName: platformExit(2);
    }
    warmUp();
    shellState.clockStart = clockNow();
}
