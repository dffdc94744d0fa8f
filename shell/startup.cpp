// Start-up: the fixed render state and a black screen, then every builder of the
// start-up table in its fixed order, then the clock.
#include "shell/production.h"

#include "script/startup_table.h"
#include "shell/clock.h"
#include "shell/state.h"

#include <GL/gl.h>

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
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    // Generation stays off: materials switch it on for sphere-mapped passes.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platformSwapBuffers(shellState.window);  // black while the content is built
}

}  // namespace

void startUp() {
    keepFreedMemoryMapped();
    setFixedRenderState();
    buildContent(ContentOptions{});
    shellState.clockStart = clockNow();
}
