/*
 * Draws the production's script at time t, or only steps its tracks; both require t before the
 * production's end.
 */
#include "shell/production.h"

#include "platform/check.h"
#include "render/render.h"
#include "script/production_script.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

void renderFrame(float t) {
    ISOLINE_ASSERT(t < productionEnd(), "frames end before the production's end: the step ends the run there");
    // The scissor may still be on from the frame before and would confine the clear.
    renderDisable(RenderSwitch::ScissorTest);
    renderClearColour(0.25f, 0.25f, 0.25f, 1.0f);
    clearView();
    renderEnable(RenderSwitch::ScissorTest);
    drawTracks(productionScript, t);
}

void stepFrame(float t) {
    ISOLINE_ASSERT(t < productionEnd(), "steps end before the production's end");
    stepTracks(productionScript, t);
}
