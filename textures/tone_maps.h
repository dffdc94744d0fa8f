// The 34 tone maps: 256-entry byte curves that shape channel values.
// Map numbers run 1..34; map 0 means "no map" (identity) wherever one is named.
#pragma once

#include <cstdint>

enum : uint8_t {
    TONE_RAMP = 0,         // low below b1, a straight line from b1 to b3, high from b3 on
    TONE_SINE = 1,         // b3 + b2 * sin(b1 * i * 0.0245529): about b1 periods over the map
    TONE_RAMP_TIMES4 = 2,  // the ramp with low and high times four; the stored byte wraps (sawtooth)
};

struct ToneMapSpec {
    uint8_t type;  // TONE_*
    uint8_t b1, b2, b3, b4;
};

constexpr int toneMapCount = 34;
extern const ToneMapSpec toneMapSpecs[toneMapCount];  // map m is toneMapSpecs[m - 1]

// The built maps are toneMaps (textures/state.h).
// Fills all 34 maps from their specs.
void buildToneMaps();
// Byte v through map m (0..34); m = 0 returns v. The maps must have been built.
uint8_t toneMap(int m, uint8_t v);
// Map m's 256 entries (m = 0: the identity), for loops that look up many bytes.
const uint8_t* toneMapEntries(int m);
// One map's 256 entries computed from its ToneMapSpec (what buildToneMaps stores).
void computeToneMap(const ToneMapSpec& spec, uint8_t out[256]);
