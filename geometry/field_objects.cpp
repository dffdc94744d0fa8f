// Field objects: meshes rebuilt every draw from a moving field.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void AnimatedIsosurface(SceneObject*, uint32_t, float) {}
