/*
 * Passes the size to the platform allocator and returns the block as bytes.
 */
#include "textures/texture_memory.h"

#include "platform/platform.h"

#include <cstdlib>

uint8_t* allocateTextureBytes(size_t size) { return static_cast<uint8_t*>(platformAllocate(size)); }
