// What a million fragments of a kind cost the rasteriser when drawn through the
// render layer's backend in use (the GL ES 3 backend's shaders, where the GL 1.1
// calls of fill_cost.h do not exist): the same full-screen quads, the same kinds
// (read from a GL 1.1 run; each names render state the layer sets as it is), with
// textures of the kind's filter and wrap made here.
#pragma once

#include "bench/frames/fill_cost.h"
#include "bench/frames/fill_kind.h"

#include <sys/types.h>

#include <vector>

// Call on a fresh context after renderStartUp and before the production's start-up
// (which sets every state this leaves changed): the viewport is 640 x 480, the
// colour and depth buffers are left overwritten. Rounds, screens and the medians as
// measureFillCosts.
std::vector<FillCost> measureFillCostsThroughLayer(const std::vector<FillKind>& kinds,
                                                   const std::vector<pid_t>& rasterThreads, int rounds, int screens);
