// Spinning and curve-driven objects.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void PhasedSpin(SceneObject*, uint32_t, float) {}
void CurvePiece(SceneObject*, uint32_t, float) {}
void CurveTumble(SceneObject*, uint32_t, float) {}
void Swing(SceneObject*, uint32_t, float) {}
