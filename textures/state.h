// The texture subsystem's mutable state: one record, private to this folder (other
// folders use the functions of the public headers). All of it belongs to the
// main thread (the audio thread touches only music/). Start-up fills it; while
// frames are drawn only the second group changes.
#pragma once

#include "textures/channels.h"
#include "textures/material.h"
#include "textures/texture_descriptors.h"
#include "textures/sine_table.h"
#include "textures/tone_maps.h"

#include <cstdint>

struct TextureState {
    // --- Filled once at start-up, read-only afterwards. buildChannels makes the first
    // three (and rebuilds the same bytes if called again).
    uint8_t toneMaps[toneMapCount][256];    // map m (1..34) is toneMaps[m - 1]; map 0, the identity, is not stored
    float channelSineTable[sineTableSize];  // one turn of sine in 2048 float steps, for the sine bump
    // Channel n's edge * edge texels, row after row, at the start of its own area.
    uint8_t channelStore[channelCount][largestChannelEdge * largestChannelEdge];
    const TextureDescriptor* descriptors;  // textureSlotCount entries, the script's (buildTextureTable)

    // --- Changes while frames are drawn.
    // Slots by number, 0..41, with their texture names made at start; a glowing glyph
    // sets MAT_ADDITIVE on slot 29 for its one draw.
    Material textureTable[textureSlotCount];
    uint32_t randomState;  // the generator's whole state: seeded per channel by the build, advanced by spark launches
};
extern TextureState textureState;
