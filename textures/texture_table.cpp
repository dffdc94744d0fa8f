/*
 * Builds the texture slots at start-up and hands them out by number afterwards. Each slot is
 * named, assembled in a shared buffer and uploaded before the next begins.
 */
#include "textures/material.h"

#include "platform/check.h"
#include "textures/state.h"
#include "textures/texel_assembly.h"
#include "textures/texture_memory.h"

#include <cstdlib>
#include <memory>

// The reference is into the table itself, so a flag changed through it stays changed until the
// caller restores it.
Material& textureSlot(int slot) { return textureState.textureTable[slot]; }

bool buildTextureTable(const TextureDescriptor* descriptors) {
    return buildTextureTableFrom(descriptors, productionTexelSources());
}

const TextureDescriptor& slotDescriptor(int slot) {
    ISOLINE_ASSERT(slot >= 0 && slot < textureSlotCount, "texture slots are 0..textureSlotCount - 1");
    ISOLINE_ASSERT(textureState.descriptors, "buildTextureTable has run");
    return textureState.descriptors[slot];
}

bool buildTextureTableFrom(const TextureDescriptor* descriptors, const TexelSources& sources) {
    // Only the pointer is kept, so the array must outlive every slotDescriptor call.
    textureState.descriptors = descriptors;
    // One buffer serves every slot: the largest edge is 256.
    // Freed on every way out, the test backend's exit included.
    const std::unique_ptr<uint8_t, void (*)(void*)> buffer(allocateTextureBytes(256 * 256 * 4), std::free);
    uint8_t* texels = buffer.get();
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& descriptor = descriptors[slot];
        const uint32_t name = renderMakeTexture();
        if (name == 0) return false;
        textureState.textureTable[slot] = {name, descriptor.flags};
        const int edge = slotEdge(descriptor);
        // Assembly overwrites the buffer from its start, so the upload has to follow before the
        // next slot; edge 64 uses 16384 of the 262144 bytes.
        assembleTexels(descriptor, sources, texels);
        renderUploadTexture(name, edge, texels, (descriptor.flags & MAT_CLAMP) != 0,
                            (descriptor.flags & MAT_NEAREST) != 0);
    }
    return true;
}
