#include "shell/production.h"

#include "platform/platform.h"
#include "script/production_script.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <GL/gl.h>

void renderFrame(float t) {
    // The end leaves at once: no teardown (the platform still restores the desktop).
    if (!(t < productionEnd())) platformExit(0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    clearView();
    glEnable(GL_SCISSOR_TEST);
    drawTracks(productionScript, t);
}

void stepFrame(float t) {
    if (!(t < productionEnd())) platformExit(0);
    stepTracks(productionScript, t);
}
