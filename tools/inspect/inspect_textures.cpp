// Texture dumps: procedural channels and assembled slots.
#include "tools/inspect/inspect_commands.h"

#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/texel_assembly.h"

#include <cstdio>
#include <vector>

namespace {

// Both commands take exactly one argument, the output folder; 0 when usable.
int takeFolder(const char* command, int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: isoline-inspect %s DIR\n", command);
        return 1;
    }
    return inspectMakeFolder(argv[0]) ? 0 : inspectCannotWrite;
}

}  // namespace

// DIR/channel-NN.raw: channel NN's bytes, edge * edge in storage order (row after row).
int inspectChannels(int argc, char** argv) {
    if (int status = takeFolder("channels", argc, argv)) return status;
    buildChannels();
    for (int n = 0; n < channelCount; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "channel-%02d.raw", n);
        const unsigned long size =
            static_cast<unsigned long>(channelEdge(n)) * static_cast<unsigned long>(channelEdge(n));
        if (!inspectWriteFile(argv[0], name, channelTexels(n), size)) return inspectCannotWrite;
    }
    return 0;
}

// DIR/slot-NN.rgba: slot NN's texels as assembled at start before upload,
// edge * edge * 4 bytes (R, G, B, A), first row first.
int inspectTextures(int argc, char** argv) {
    if (int status = takeFolder("textures", argc, argv)) return status;
    buildChannels();
    const TexelSources sources = productionTexelSources();
    std::vector<uint8_t> texels(256 * 256 * 4);
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& descriptor = textureDescriptors[slot];
        const unsigned long edge = static_cast<unsigned long>(slotEdge(descriptor));
        assembleTexels(descriptor, sources, texels.data());
        char name[32];
        std::snprintf(name, sizeof name, "slot-%02d.rgba", slot);
        if (!inspectWriteFile(argv[0], name, texels.data(), edge * edge * 4)) return inspectCannotWrite;
    }
    return 0;
}
