#include "textures/texture_memory.h"

#include "platform/platform.h"

#include <cstdlib>

uint8_t* allocateTextureBytes(size_t size) {
    void* bytes = std::calloc(size > 0 ? size : 1, 1);
    if (!bytes) platformExit(1);
    return static_cast<uint8_t*>(bytes);
}
