// Precomputed sine and falloff tables and the lookups the field functions use in
// their innermost loops. Built once at start-up, read-only afterwards.
#pragma once

// Allocates and fills both tables (fieldSineTable and falloffTable, geometry/state.h);
// ends the process with status 1 if memory runs out.
void buildLookupTables();

// Cosine of x (radians) by table with linear interpolation; negative x interpolates
// backwards from the entry above. Accurate to about 2e-5.
float tableCos(float x);

// Sine and cosine of theta/2 (radians) by table.
void tableSinCos(float theta, float* s, float* c);

constexpr int falloffEntries = 512;  // of falloffTable (geometry/state.h)

// Falloff profile: 1 at x <= 0 (and for NaN), about (1 - x)^2 on [0, 1],
// 1/65536 at x >= 1.
float falloff(float x);
// The same from the given falloffTable, inline for the innermost loops.
inline float falloffFrom(const float* table, float x) {
    float a = x * 511.0f;
    if (a > 511.0f) {
        a = 511.0f;
    } else if (!(a >= 0.0f)) {  // negative or NaN
        a = 0.0f;
    }
    const int i = static_cast<int>(a);
    if (i >= falloffEntries - 1) return table[falloffEntries - 1];  // weight 0: read nothing beyond
    return table[i] + (table[i + 1] - table[i]) * (a - i);
}
