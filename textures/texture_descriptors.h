// How a texture slot is made: one 12-byte record per slot (the script holds them,
// script/texture_descriptors.h).
#pragma once

#include <cstdint>

struct TextureDescriptor {
    uint8_t log2Size;    // edge = 1 << log2Size: 1, 32, 64, 128 or 256
    uint8_t sources[4];  // channels (procedural) for colour 1-3 and alpha; pictures (MAT_JPEG:
                         // colour, alpha picture or 0 for opaque); R, G, B, A themselves (edge 1)
    uint8_t maps[4];     // tone map per source, 0 = identity
    uint8_t reserved;    // zero
    uint16_t flags;      // MAT_*, copied into the slot's Material
};
static_assert(sizeof(TextureDescriptor) == 12, "descriptors are 12-byte records");

inline int slotEdge(const TextureDescriptor& descriptor) { return 1 << descriptor.log2Size; }
