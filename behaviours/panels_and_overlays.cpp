// View-anchored panels and overlays.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void FlashOverlay(SceneObject*, uint32_t, float) {}
void FlashOverlayHold(SceneObject*, uint32_t, float) {}
void SplitPanel(SceneObject*, uint32_t, float) {}
void ScrollingPanel(SceneObject*, uint32_t, float) {}
void BackdropPanel(SceneObject*, uint32_t, float) {}
void SlidingPanel(SceneObject*, uint32_t, float) {}
void SlidingPanelPair(SceneObject*, uint32_t, float) {}
void AlphaWavePanel(SceneObject*, uint32_t, float) {}
