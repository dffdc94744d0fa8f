#include "behaviours/catalogue.h"

#include <GL/gl.h>

void NoBehaviour(SceneObject*, uint32_t, float) {}

void anchorToView(float xScale, float yScale, float x, float y, float z) {
    glLoadIdentity();
    glScalef(xScale, yScale, 1.0f);
    glTranslatef(x, y, z);
}

const CatalogueEntry behaviourCatalogue[behaviourCatalogueSize] = {
    {"PhasedSpin", PhasedSpin},
    {"FlashOverlay", FlashOverlay},
    {"FlashOverlayHold", FlashOverlayHold},
    {"AnimatedIsosurface", AnimatedIsosurface},
    {"IsoTrail", IsoTrail},
    {"TextPages", TextPages},
    {"BranchFan", BranchFan},
    {"WavingSpoke", WavingSpoke},
    {"WavingSpokeLate", WavingSpokeLate},
    {"TileRipple", TileRipple},
    {"AttractedSpark", AttractedSpark},
    {"CurvePiece", CurvePiece},
    {"SplitPanel", SplitPanel},
    {"ScrollingPanel", ScrollingPanel},
    {"BackdropPanel", BackdropPanel},
    {"CurveTumble", CurveTumble},
    {"SlidingPanel", SlidingPanel},
    {"SlidingPanelPair", SlidingPanelPair},
    {"Swing", Swing},
    {"AlphaWavePanel", AlphaWavePanel},
    {"NoBehaviour", NoBehaviour},
};

const char* behaviourName(Behaviour routine) {
    if (!routine) return "none";
    for (const CatalogueEntry& entry : behaviourCatalogue) {
        if (entry.routine == routine) return entry.name;
    }
    return "?";
}
