#include "shell/production.h"

#include "platform/platform.h"
#include "render/render.h"
#include "script/production_script.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

void renderFrame(float t) {
    // The end leaves at once: no teardown (the platform still restores the desktop).
    if (!(t < productionEnd())) platformExit(0);
    renderDisable(RenderSwitch::ScissorTest);
    renderClearColour(0.25f, 0.25f, 0.25f, 1.0f);
    clearView();
    renderEnable(RenderSwitch::ScissorTest);
    drawTracks(productionScript, t);
}

void stepFrame(float t) {
    if (!(t < productionEnd())) platformExit(0);
    stepTracks(productionScript, t);
}
