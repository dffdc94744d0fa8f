// The production's texture descriptors: how each of the 42 texture slots is made,
// one 12-byte record per slot in slot order. Pure data; start-up hands them to the
// texture table.
#pragma once

#include "textures/material.h"
#include "textures/texture_descriptors.h"

extern const TextureDescriptor textureDescriptors[textureSlotCount];
