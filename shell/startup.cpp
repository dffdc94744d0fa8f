// Start-up: the fixed render state and a black screen, then every builder of the
// start-up table in its fixed order, then the clock.
#include "shell/production.h"

#include "script/startup_table.h"
#include "shell/clock.h"
#include "shell/state.h"

#include <GL/gl.h>

namespace {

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
    platformSwapBuffers(shellState.device);  // black while the content is built
}

}  // namespace

void startUp() {
    setFixedRenderState();
    buildContent(ContentOptions{});
    shellState.clockStart = clockNow();
}
