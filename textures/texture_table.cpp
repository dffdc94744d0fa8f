#include "textures/material.h"

#include "platform/check.h"
#include "platform/platform.h"
#include "textures/state.h"
#include "textures/texel_assembly.h"
#include "textures/texture_memory.h"

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

Material& textureSlot(int slot) { return textureState.textureTable[slot]; }

void buildTextureTable(const TextureDescriptor* descriptors) {
    buildTextureTableFrom(descriptors, productionTexelSources());
}

const TextureDescriptor& slotDescriptor(int slot) {
    ISOLINE_ASSERT(slot >= 0 && slot < textureSlotCount, "texture slots are 0..textureSlotCount - 1");
    ISOLINE_ASSERT(textureState.descriptors, "buildTextureTable has run");
    return textureState.descriptors[slot];
}

void buildTextureTableFrom(const TextureDescriptor* descriptors, const TexelSources& sources) {
    textureState.descriptors = descriptors;
    // One buffer serves every slot: the largest edge is 256.
    // Freed on every way out, the test backend's exit included.
    const std::unique_ptr<uint8_t, void (*)(void*)> buffer(allocateTextureBytes(256 * 256 * 4), std::free);
    uint8_t* texels = buffer.get();
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& descriptor = descriptors[slot];
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) platformExit(3);
        textureState.textureTable[slot] = {name, descriptor.flags};

        glBindTexture(GL_TEXTURE_2D, name);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);  // vertex colour times texel
        const GLint wrap = (descriptor.flags & MAT_CLAMP) ? GL_CLAMP : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

        const int edge = slotEdge(descriptor);
        assembleTexels(descriptor, sources, texels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

        const GLint filter = (descriptor.flags & MAT_NEAREST) ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
}
