// Texture dumps: procedural channels and assembled slots.
#include "tools/inspect/inspect_commands.h"

#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/texel_assembly.h"

#include <cstdio>
#include <vector>

namespace {

// Prints the help shared by the two dump commands and returns 0, so that a command can return the
// call itself. The text in what needs no final newline, as the format adds it.
int folderHelp(const char* command, const char* what) {
    std::printf(
        "usage: isoline-inspect %s DIR [--overwrite]\n\n%s\n"
        "DIR is created if missing (never its parents); one that holds anything is\n"
        "refused unless --overwrite is given.\n",
        command, what);
    return 0;
}

}  // namespace

// DIR/channel-NN.raw: channel NN's bytes, edge * edge in storage order (row after row).
int inspectChannels(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv))
        return folderHelp("channels",
                          "Writes DIR/channel-NN.raw for the procedural channels 00..30: each channel's\n"
                          "bytes, edge x edge, row after row, as the channel generator leaves them.");
    const char* folder = nullptr;
    // A non-zero status has had its message already; it is passed on before any channel is built.
    if (int status = inspectTakeFolder("channels", argc, argv, &folder)) return status;
    // The channels must be built before their texels are read in the loop.
    buildChannels();
    for (int n = 0; n < channelCount; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "channel-%02d.raw", n);
        // One byte per texel, so the size is the edge squared: an edge of 256 gives 65536 bytes.
        const unsigned long size =
            static_cast<unsigned long>(channelEdge(n)) * static_cast<unsigned long>(channelEdge(n));
        if (!inspectWriteFile(folder, name, channelTexels(n), size)) return inspectCannotWrite;
    }
    return 0;
}

// DIR/slot-NN.rgba: slot NN's texels as assembled at start before upload,
// edge * edge * 4 bytes (R, G, B, A), first row first.
int inspectTextures(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv))
        return folderHelp("textures",
                          "Writes DIR/slot-NN.rgba for the texture slots 00..41: each slot's texels as\n"
                          "assembled at start before upload, edge x edge x 4 bytes (R, G, B, A), first\n"
                          "row first.");
    const char* folder = nullptr;
    if (int status = inspectTakeFolder("textures", argc, argv, &folder)) return status;
    // The channels come first, because the slots are assembled from them.
    buildChannels();
    const TexelSources sources = productionTexelSources();
    // One buffer serves every slot in turn and is sized for an edge of 256, which is 262144 bytes.
    // No descriptor may give a larger edge, or assembleTexels() would write past the end.
    std::vector<uint8_t> texels(256 * 256 * 4);
    for (int slot = 0; slot < textureSlotCount; slot++) {
        const TextureDescriptor& descriptor = textureDescriptors[slot];
        const unsigned long edge = static_cast<unsigned long>(slotEdge(descriptor));
        assembleTexels(descriptor, sources, texels.data());
        char name[32];
        std::snprintf(name, sizeof name, "slot-%02d.rgba", slot);
        // Only the front of the buffer belongs to this slot: an edge of 128 writes 65536 bytes and
        // leaves out what a larger slot before it left behind.
        if (!inspectWriteFile(folder, name, texels.data(), edge * edge * 4)) return inspectCannotWrite;
    }
    return 0;
}
