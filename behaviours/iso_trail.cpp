// The isosurface trail.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void IsoTrail(SceneObject*, uint32_t, float) {}
