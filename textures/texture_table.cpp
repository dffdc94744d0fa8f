#include "textures/material.h"

#include "textures/state.h"
#include "textures/texel_assembly.h"
#include "textures/texture_memory.h"

#include <cstdlib>
#include <memory>

Material& textureSlot(int slot) { return textureState.textureTable[slot]; }

bool buildTextureTable() { return buildTextureTableFrom(productionTexelSources()); }

bool buildTextureTableFrom(const TexelSources& sources) {
    // One buffer serves every slot: the largest edge is 256.
    // Freed on every way out, the test backend's exit included.
    const std::unique_ptr<uint8_t, void (*)(void*)> buffer(allocateTextureBytes(256 * 256 * 4), std::free);
    uint8_t* texels = buffer.get();
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& descriptor = textureDescriptors[slot];
        const uint32_t name = renderMakeTexture();
        if (name == 0) return false;
        textureState.textureTable[slot] = {name, descriptor.flags};
        const int edge = slotEdge(descriptor);
        assembleTexels(descriptor, sources, texels);
        renderUploadTexture(name, edge, texels, (descriptor.flags & MAT_CLAMP) != 0,
                            (descriptor.flags & MAT_NEAREST) != 0);
    }
    return true;
}
