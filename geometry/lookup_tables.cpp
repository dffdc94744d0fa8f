#include "geometry/lookup_tables.h"

#include "geometry/state.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int sineEntries = 8192;
constexpr int periodMask = 4095;  // one period is 4096 entries
constexpr int quarterPeriod = 1024;

float* allocateFloats(int count) { return static_cast<float*>(platformAllocate(count * sizeof(float))); }

}  // namespace

void buildLookupTables() {
    geometryState.fieldSineTable = allocateFloats(sineEntries);
    geometryState.falloffTable = allocateFloats(falloffEntries);

    // The angle is a running single-precision sum, rounded at every step, so the
    // table's phase drifts exactly as the production's does.
    const float angleStep = 0.0015339808f;  // nearest float to 2 pi / 4096
    float angle = 0.0f;
    for (int i = 0; i < sineEntries; i++) {
        geometryState.fieldSineTable[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        angle += angleStep;
    }

    // c runs 1, 1 - 1/512, ...; every value and its square are exact in single precision.
    geometryState.falloffTable[0] = 1.0f;
    float c = 1.0f;
    for (int k = 1; k < falloffEntries; k++) {
        geometryState.falloffTable[k] = c * c;
        c -= 0.001953125f;
    }
}

float tableCos(float x) {
    const float* cosineView = geometryState.fieldSineTable + quarterPeriod;
    const double a = x * 651.8986469044033;  // 4096 / 2 pi entries per radian
    const int i = static_cast<int>(a);       // toward zero: negative a interpolates backwards
    const float c0 = cosineView[i & periodMask];
    const float c1 = cosineView[(i + 1) & periodMask];
    return static_cast<float>(c0 + (c1 - c0) * (a - i));
}

void tableSinCos(float theta, float* s, float* c) {
    const double a = theta * 325.94932345220167;  // 1024 / pi: half the scale, so theta/2
    const int i = static_cast<int>(a);
    const double r = a - i;
    const float s0 = geometryState.fieldSineTable[i & periodMask];
    const float s1 = geometryState.fieldSineTable[(i + 1) & periodMask];
    const float c0 = geometryState.fieldSineTable[(i + quarterPeriod) & periodMask];
    const float c1 = geometryState.fieldSineTable[(i + quarterPeriod + 1) & periodMask];
    *s = static_cast<float>(s0 + (s1 - s0) * r);
    *c = static_cast<float>(c0 + (c1 - c0) * r);
}

float falloff(float x) { return falloffFrom(geometryState.falloffTable, x); }
