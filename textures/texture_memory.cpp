#include "textures/texture_memory.h"

#include "platform/platform.h"

#include <cstdlib>

uint8_t* allocateTextureBytes(size_t size) { return static_cast<uint8_t*>(platformAllocate(size)); }

uint8_t* allocateScratchBytes(size_t size) {
    void* block = std::calloc(1, size > 0 ? size : 1);
    if (!block) platformExit(1);
    return static_cast<uint8_t*>(block);
}
