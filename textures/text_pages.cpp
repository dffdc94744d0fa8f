// The text pages.
#include "behaviours/catalogue.h"

// Placeholder bodies until the family is built.
void TextPages(SceneObject*, uint32_t, float) {}
