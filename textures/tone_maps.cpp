/*
 * Turns the compact specs into byte lookup tables held in textureState, and serves them by map
 * number. buildToneMaps runs computeToneMap over the specs; toneMap and toneMapEntries then read
 * the results, with number 0 handled apart as the identity. Map m sits at index m - 1 in both the
 * specs and the built tables.
 */
#include "textures/tone_maps.h"

#include "textures/state.h"

#include <cmath>

// clang-format off
const ToneMapSpec toneMapSpecs[toneMapCount] = {
    // type  b1   b2   b3   b4      map
    {0,      96,  48, 140, 200},  //  1
    {0,      32,   0, 255,  96},  //  2
    {0,     126,  64, 130, 250},  //  3
    {2,       0,   0, 255, 255},  //  4
    {1,      16, 126, 128,   0},  //  5
    {0,      80,   0, 178, 255},  //  6
    {2,       0,  45, 255,  84},  //  7
    {2,       0,  64, 255, 128},  //  8
    {2,       0,  32, 255,  48},  //  9
    {2,       0,  48, 255,  64},  // 10
    {0,       0, 255, 255,   0},  // 11
    {0,       0,   0, 192, 255},  // 12
    {0,       0, 192, 255, 255},  // 13
    {0,      20,  48,  80, 255},  // 14
    {0,       0, 255,  90,   0},  // 15
    {0,     122, 255, 126,   0},  // 16
    {0,       0,   0, 255, 180},  // 17
    {2,       0,   0, 255,  10},  // 18
    {0,      18,   0, 180, 255},  // 19
    {2,       0,  48, 255,  79},  // 20
    {2,       0,  90, 255, 118},  // 21
    {0,      32,   0, 191, 245},  // 22
    {0,      32,   0, 240, 255},  // 23
    {1,      16,  16,  64,   0},  // 24
    {1,       6, 120, 128,   0},  // 25
    {0,      32,  16, 196, 255},  // 26
    {2,       0,  56, 255,  68},  // 27
    {2,       0,   0, 255, 255},  // 28
    {0,       0, 255, 255,  64},  // 29
    {0,       0,  48, 255,  96},  // 30
    {0,       0,  32, 255,  96},  // 31
    {0,       0,  64, 255, 128},  // 32
    {0,       0,   0, 255,  48},  // 33
    {0,       0, 255, 255, 255},  // 34
};
// clang-format on

namespace {

// Gives map 0 a real table, so loops using toneMapEntries need no special case for it.
struct IdentityMap {
    uint8_t entries[256];
    IdentityMap() {
        for (int i = 0; i < 256; i++) entries[i] = static_cast<uint8_t>(i);
    }
};
const IdentityMap identityMap;

// Radians per entry and period count: 2*pi/256 = 0.0245437 would be exact; the
// curves were tuned with this single-precision constant.
constexpr float sineStep = 0.0245529f;

}  // namespace

void computeToneMap(const ToneMapSpec& spec, uint8_t out[256]) {
    for (int i = 0; i < 256; i++) {
        int32_t value;
        if (spec.type == TONE_SINE) {
            // The cast to an integer below truncates towards zero. Map 5 at i = 4 has angle
            // 1.5714; 126 times its sine falls just short of 126, becomes 125, and gives 253.
            const double angle = static_cast<double>(spec.b1 * i) * static_cast<double>(sineStep);
            value = spec.b3 + static_cast<int32_t>(spec.b2 * std::sin(angle));
        } else {
            // Map 7 has low 4 * 45 = 180 and high 4 * 84 = 336. At i = 128 the ramp gives 180 +
            // 156 * 128 / 255 = 258, stored as 2. Signed arithmetic lets high lie below low, as in
            // map 11, which yields 255 - i.
            const int32_t scale = spec.type == TONE_RAMP_TIMES4 ? 4 : 1;
            const int32_t low = scale * spec.b2, high = scale * spec.b4;
            if (i < spec.b1)
                value = low;
            else if (i < spec.b3)  // only reached when b1 < b3, so the divisor is positive
                value = low + (high - low) * (i - spec.b1) / (spec.b3 - spec.b1);
            else
                value = high;
        }
        out[i] = static_cast<uint8_t>(value);  // low 8 bits: type 2 wraps into a sawtooth
    }
}

void buildToneMaps() {
    for (int m = 0; m < toneMapCount; m++) computeToneMap(toneMapSpecs[m], textureState.toneMaps[m]);
}

uint8_t toneMap(int m, uint8_t v) { return m == 0 ? v : textureState.toneMaps[m - 1][v]; }

// Map 0 works before buildToneMaps has run; the others do not.
const uint8_t* toneMapEntries(int m) { return m == 0 ? identityMap.entries : textureState.toneMaps[m - 1]; }
