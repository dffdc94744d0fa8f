// Texture dumps: procedural channels and assembled slots.
#include "tools/inspect/inspect_commands.h"

#include <cstdio>

int inspectChannels(int, char**) {
    std::fprintf(stderr, "isoline-inspect: channels is not available yet\n");
    return 1;
}

int inspectTextures(int, char**) {
    std::fprintf(stderr, "isoline-inspect: textures is not available yet\n");
    return 1;
}
