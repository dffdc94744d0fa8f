/*
 * Ties each behaviour routine to the facts callers need without running it: its name, whether it
 * carries state between draws, and what it draws by itself. The first two come from a linear
 * search of one table by function address, the third from explicit cases. The view anchoring
 * shared by the panels also lives here.
 */
#include "behaviours/catalogue.h"

#include "geometry/mesh_generators.h"
#include "timeline/model_view.h"

void NoBehaviour(SceneObject*, uint32_t, float) {}

void anchorToView(float xScale, float yScale, float x, float y, float z) {
    modelViewLoadIdentity();
    // Scaling first means x and y offsets are multiplied by the scale, while depth z passes
    // unchanged: xScale 0.5 with x 2 lands at 1.
    modelViewScale(xScale, yScale, 1.0f);
    modelViewTranslate(x, y, z);
}

// A row beyond behaviourCatalogueSize fails to compile; a missing one leaves a zeroed entry with a
// null name.
const CatalogueEntry behaviourCatalogue[behaviourCatalogueSize] = {
    {"PhasedSpin", PhasedSpin, Stateless},
    {"FlashOverlay", FlashOverlay, Stateless},
    {"FlashOverlayHold", FlashOverlayHold, Stateless},
    {"AnimatedIsosurface", AnimatedIsosurface, Stateless},
    {"IsoTrail", IsoTrail, KeepsState},
    {"TextPages", TextPages, Stateless},
    {"BranchFan", BranchFan, Stateless},
    {"WavingSpoke", WavingSpoke, KeepsState},
    {"WavingSpokeLate", WavingSpokeLate, KeepsState},
    {"TileRipple", TileRipple, Stateless},
    {"AttractedSpark", AttractedSpark, KeepsState},
    {"CurvePiece", CurvePiece, Stateless},
    {"SplitPanel", SplitPanel, Stateless},
    {"ScrollingPanel", ScrollingPanel, Stateless},
    {"BackdropPanel", BackdropPanel, Stateless},
    {"CurveTumble", CurveTumble, Stateless},
    {"SlidingPanel", SlidingPanel, Stateless},
    {"SlidingPanelPair", SlidingPanelPair, Stateless},
    {"Swing", Swing, Stateless},
    {"AlphaWavePanel", AlphaWavePanel, Stateless},
    {"NoBehaviour", NoBehaviour, Stateless},
};

const char* behaviourName(Behaviour routine) {
    if (!routine) return "none";
    for (const CatalogueEntry& entry : behaviourCatalogue) {
        if (entry.routine == routine) return entry.name;
    }
    return "?";
}

bool behaviourKeepsState(Behaviour routine) {
    for (const CatalogueEntry& entry : behaviourCatalogue) {
        if (entry.routine == routine) return entry.memory == KeepsState;
    }
    // An uncatalogued routine also lands here, so a stateful one needs its KeepsState row.
    return false;
}

OwnDraws behaviourOwnDraws(Behaviour routine) {
    // Its draws are the scene draw's own (drawObjectMesh), which test for themselves.
    if (routine == BranchFan) return OwnDraws{false, 0, 0};
    // The text pages draw glyph quads only (and their glow, additively, with the
    // same material).
    if (routine == TextPages) return OwnDraws{false, firstGlyphQuadMesh, glyphCount};
    // The broad answer covers every other routine, even null and NoBehaviour.
    return drawsAnything;
}
