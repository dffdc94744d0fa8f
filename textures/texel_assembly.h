// Texel assembly: a slot's RGBA bytes computed from its descriptor, before any
// upload. Pure computation apart from JPEG decoding; needs no GL context.
#pragma once

#include "assets/embedded.h"
#include "textures/channel_operations.h"
#include "textures/texture_descriptors.h"

#include <cstdint>

constexpr int pictureCount = 7;

// Where a slot's texels come from: channels by number and pictures by number.
struct TexelSources {
    ChannelSource channel;          // edge * edge bytes at least for every channel a slot names
    const EmbeddedAsset* pictures;  // pictureCount compressed JPEG pictures
};

// The production's sources: the built channel program and the embedded pictures.
TexelSources productionTexelSources();
// The embedded pictures 0..6 (each a baseline JPEG of its slot's edge).
const EmbeddedAsset* embeddedPictures();

// Writes edge * edge RGBA texels (edge * edge * 4 bytes, first row first):
// - MAT_JPEG: colour from picture sources[0]; alpha the green of picture sources[3],
//   or 255 when that is 0. Pixel k feeds texel k; texels past a picture's own
//   pixels get zero from it.
// - edge 1: sources[0..3] are red, green, blue, alpha.
// - procedural: the first edge * edge bytes of each named channel through its tone
//   map; RGB with MAT_RGB, else hue, saturation, value through hsvToRgb; alpha from
//   channel sources[3] with MAT_ALPHA_CHANNEL, else sources[3] itself (through maps[3]).
// The tone maps must have been built.
void assembleTexels(const TextureDescriptor& descriptor, const TexelSources& sources, uint8_t* texels);
