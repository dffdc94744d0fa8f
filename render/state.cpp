/*
 * Defines the single bookkeeping record that the layer's calls share.
 */
#include "render/state.h"

RenderState renderState;
