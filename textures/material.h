// The texture table's slots and the render state a slot applies for one draw pass.
#pragma once

#include "render/render.h"

#include <cstdint>

// Material flags. Build flags say how a slot's texels were made; draw flags are
// render state applied by applyMaterial.
enum : uint32_t {
    MAT_RGB = 0x0001,             // build: channels are R, G, B (else H, S, V); draw: next pass uses slot 32
    MAT_ALPHA_CHANNEL = 0x0002,   // build: alpha from the fourth channel (else the constant)
    MAT_ADDITIVE = 0x0004,        // draw: blend (SRC_ALPHA, ONE)
    MAT_NEAREST = 0x0008,         // build: nearest filtering (else linear)
    MAT_CLAMP = 0x0010,           // build: clamp in S and T (else repeat)
    MAT_NEXT_PASS = 0x0020,       // draw: draw the mesh again with the next slot
    MAT_NO_DEPTH_WRITE = 0x0040,  // draw: depth writes off
    MAT_SPHERE_MAP = 0x0080,      // draw: sphere-map texture coordinate generation on
    MAT_DEPTH_ALWAYS = 0x0100,    // draw: depth function ALWAYS (else LEQUAL)
    MAT_DARKEN = 0x0200,          // draw: blend (ZERO, ONE_MINUS_SRC_ALPHA) unless additive
    MAT_JPEG = 0x1000,            // build: texels from an embedded picture
};

struct Material {
    uint32_t texture;  // texture name (renderMakeTexture), created at start
    uint32_t flags;    // MAT_* from the slot's descriptor; slot 29's change at run time
};

constexpr int textureSlotCount = 42;
constexpr int alternatePassSlot = 32;  // where a MAT_RGB + MAT_NEXT_PASS chain continues

// Slot n of the table, 0..41: its texture name and flags (a glowing glyph changes
// slot 29's flags for one draw; the field objects and the trail take their material here).
Material& textureSlot(int slot);

struct TexelSources;
struct TextureDescriptor;

// Creates, fills and uploads all 42 slots in order, slot n as descriptors[n] says
// (textureSlotCount entries, kept for slotDescriptor), from the built channels and
// the embedded pictures (buildChannels first; a GL context must be current). False,
// with the slots from the failing one on left unmade, when no texture name can be
// made; no memory for texels ends the process with status 1.
bool buildTextureTable(const TextureDescriptor* descriptors);
// The same from other sources (tests give their own channels and pictures).
bool buildTextureTableFrom(const TextureDescriptor* descriptors, const TexelSources& sources);
// The descriptor slot n (0..41) was made from, after buildTextureTable.
const TextureDescriptor& slotDescriptor(int slot);

// The render state of one draw pass of the material: its texture, depth writes,
// depth test, sphere mapping and blend mode, from its flags.
RenderPass materialPass(const Material& material);
// Applies materialPass of the material (renderApplyPass). A null material changes nothing.
void applyMaterial(const Material* material);
