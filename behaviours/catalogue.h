// Every behaviour the production script can name. The script refers to these
// routines directly; behaviourCatalogue maps names to them for the tools.
#pragma once

#include "behaviours/behaviour.h"
#include "text/text_pages.h"

// Does nothing: the same as naming no behaviour.
void NoBehaviour(SceneObject* object, uint32_t argument, float t);

// Spinning and curve-driven objects.
void PhasedSpin(SceneObject* object, uint32_t argument, float t);
void CurvePiece(SceneObject* object, uint32_t argument, float t);
void CurveTumble(SceneObject* object, uint32_t argument, float t);
void Swing(SceneObject* object, uint32_t argument, float t);

// Fans, chains, tiles and sparks.
void BranchFan(SceneObject* object, uint32_t argument, float t);
void WavingSpoke(SceneObject* object, uint32_t argument, float t);
void WavingSpokeLate(SceneObject* object, uint32_t argument, float t);
void TileRipple(SceneObject* object, uint32_t argument, float t);
void AttractedSpark(SceneObject* object, uint32_t argument, float t);

// View-anchored panels and overlays.
void FlashOverlay(SceneObject* object, uint32_t argument, float t);
void FlashOverlayHold(SceneObject* object, uint32_t argument, float t);
void SplitPanel(SceneObject* object, uint32_t argument, float t);
void ScrollingPanel(SceneObject* object, uint32_t argument, float t);
void BackdropPanel(SceneObject* object, uint32_t argument, float t);
void SlidingPanel(SceneObject* object, uint32_t argument, float t);
void SlidingPanelPair(SceneObject* object, uint32_t argument, float t);
void AlphaWavePanel(SceneObject* object, uint32_t argument, float t);

// The isosurface trail.
void IsoTrail(SceneObject* object, uint32_t argument, float t);

// The field object (field_objects.h).
void AnimatedIsosurface(SceneObject* object, uint32_t argument, float t);
// The text pages: TextPages, drawn by the text subsystem (text/text_pages.h).

// Whether a behaviour carries state from one draw to the next (the spokes' spring,
// the sparks' flight, the trail's fading grid): its picture at t depends on every
// frame drawn before, so such objects cannot be skipped or drawn out of order.
// The others are functions of scene time alone.
enum BehaviourMemory : uint8_t { Stateless, KeepsState };

struct CatalogueEntry {
    const char* name;
    Behaviour routine;
    BehaviourMemory memory;
};
constexpr int behaviourCatalogueSize = 21;
extern const CatalogueEntry behaviourCatalogue[behaviourCatalogueSize];
// The catalogue name of a routine, or "none" for null and "?" for an unknown one.
const char* behaviourName(Behaviour routine);
// Whether the routine keeps state between draws; null keeps none.
bool behaviourKeepsState(Behaviour routine);
// What the routine draws by itself (the scene draw gives it any depth a backdrop
// drawn as a clear still owes if some of it tests depth): nothing for BranchFan,
// the glyph quads for TextPages, anything for the others.
OwnDraws behaviourOwnDraws(Behaviour routine);
