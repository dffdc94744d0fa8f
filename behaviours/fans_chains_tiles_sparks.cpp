// Fans, chains, tiles and sparks.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void BranchFan(SceneObject*, uint32_t, float) {}
void WavingSpoke(SceneObject*, uint32_t, float) {}
void WavingSpokeLate(SceneObject*, uint32_t, float) {}
void TileRipple(SceneObject*, uint32_t, float) {}
void AttractedSpark(SceneObject*, uint32_t, float) {}
