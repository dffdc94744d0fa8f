// Batch forms of the swirl fields (numbers 9, 10 and 13). Each term of fieldH
// depends on two of the three coordinates at most, so within one slab (fixed z) the
// sines and cosines are taken once per row or per column instead of per point, and
// the four points of a normal share half of theirs.
#include "geometry/field_batches.h"

#include "geometry/swirl_field.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Per-column scratch; grown on first use, so later slabs of the same size allocate nothing.
struct ColumnTerms {
    std::vector<float> e;   // a falloff per column
    std::vector<double> s;  // a sine or cosine per column
    std::vector<float> a;   // a coordinate per column
    void fit(int columns) {
        if (static_cast<int>(e.size()) < columns) {
            e.resize(columns);
            s.resize(columns);
            a.resize(columns);
        }
    }
};

ColumnTerms first, second;

// fieldH(x, y, z): falloff and sine per column, cosine per row.
void swirlSlab(const float* xs, int columns, const float* ys, int rows, float z, float* out) {
    first.fit(columns);
    for (int i = 0; i < columns; i++) {
        first.e[i] = swirlFalloff(xs[i], z);
        first.s[i] = swirlSine(first.e[i]);
    }
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = swirlCosine(y);
        for (int i = 0; i < columns; i++) out[i] = swirlValue(first.e[i], first.s[i], cosine, y, z);
    }
}

// fieldH(x, y, z) + fieldH(y, x, z) + 0.5.
void crossedSwirlsSlab(const float* xs, int columns, const float* ys, int rows, float z, float* out) {
    first.fit(columns);
    second.fit(columns);
    for (int i = 0; i < columns; i++) {
        first.e[i] = swirlFalloff(xs[i], z);
        first.s[i] = swirlSine(first.e[i]);
        second.s[i] = swirlCosine(xs[i]);  // the second swirl's cosine runs along x
    }
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = swirlCosine(y);
        const float e2 = swirlFalloff(y, z);
        const double sine2 = swirlSine(e2);
        for (int i = 0; i < columns; i++) {
            const float h1 = swirlValue(first.e[i], first.s[i], cosine, y, z);
            const float h2 = swirlValue(e2, sine2, second.s[i], xs[i], z);
            out[i] = h1 + h2 + 0.5f;
        }
    }
}

// 0.25 (fieldH(2x', y', 2z') + fieldH(y', 2x', 2z')) (1 - y'^2) - y' + 0.4 with
// x' = 1.1 x, y' = 1.1 y, z' = 1.1 z.
void swirlFloorSlab(const float* xs, int columns, const float* ys, int rows, float z, float* out) {
    first.fit(columns);
    second.fit(columns);
    const float z2 = 2.0f * (1.1f * z);
    for (int i = 0; i < columns; i++) {
        const float x2 = 2.0f * (1.1f * xs[i]);
        first.a[i] = x2;
        first.e[i] = swirlFalloff(x2, z2);
        first.s[i] = swirlSine(first.e[i]);
        second.s[i] = swirlCosine(x2);
    }
    for (int j = 0; j < rows; j++, out += columns) {
        const float ys1 = 1.1f * ys[j];
        const double cosine = swirlCosine(ys1);
        const float e2 = swirlFalloff(ys1, z2);
        const double sine2 = swirlSine(e2);
        const float taper = 1.0f - ys1 * ys1;
        for (int i = 0; i < columns; i++) {
            const float h1 = swirlValue(first.e[i], first.s[i], cosine, ys1, z2);
            const float h2 = swirlValue(e2, sine2, second.s[i], first.a[i], z2);
            out[i] = 0.25f * (h1 + h2) * taper - ys1 + 0.4f;
        }
    }
}

// The four points of a probe repeat many angles: a few remembered sines and
// cosines, keyed by the bits of the single-precision angle (so -0 and +0 differ).
class ProbeTrig {
public:
    double sine(float e) { return remember(4.0f * (e + fieldP[0]), sines, true); }
    double cosine(float y) { return remember(8.0f * (y + fieldP[1]), cosines, false); }
    float swirl(float x, float y, float z) {
        const float e = swirlFalloff(x, z);
        return swirlValue(e, sine(e), cosine(y), y, z);
    }

private:
    struct Entries {
        uint32_t keys[8];
        double values[8];
        int count = 0;
    };
    static double remember(float angle, Entries& entries, bool isSine) {
        uint32_t key;
        std::memcpy(&key, &angle, sizeof key);
        for (int k = 0; k < entries.count; k++) {
            if (entries.keys[k] == key) return entries.values[k];
        }
        const double value = isSine ? std::sin(static_cast<double>(angle)) : std::cos(static_cast<double>(angle));
        if (entries.count < 8) {
            entries.keys[entries.count] = key;
            entries.values[entries.count++] = value;
        }
        return value;
    }
    Entries sines, cosines;
};

// The point functions written once over ProbeTrig, in the same arithmetic as
// fieldH, fieldFunctions[9] and fieldFunctions[10].
float probeSwirl(ProbeTrig& trig, float x, float y, float z) { return trig.swirl(x, y, z); }
float probeCrossedSwirls(ProbeTrig& trig, float x, float y, float z) {
    return trig.swirl(x, y, z) + trig.swirl(y, x, z) + 0.5f;
}
float probeSwirlFloor(ProbeTrig& trig, float x, float y, float z) {
    const float xs = 1.1f * x, ys = 1.1f * y, zs = 1.1f * z;
    const float swirls = trig.swirl(2.0f * xs, ys, 2.0f * zs) + trig.swirl(ys, 2.0f * xs, 2.0f * zs);
    return 0.25f * swirls * (1.0f - ys * ys) - ys + 0.4f;
}

template <float (*field)(ProbeTrig&, float, float, float)>
void probe(float x, float y, float z, float step, float out[4]) {
    ProbeTrig trig;
    out[0] = field(trig, x, y, z);
    out[1] = field(trig, x + step, y, z);
    out[2] = field(trig, x, y + step, z);
    out[3] = field(trig, x, y, z + step);
}

}  // namespace

FieldProbeFunction fieldProbeFunction(FieldFunction f) {
    if (f == fieldFunctions[13]) return probe<probeSwirl>;
    if (f == fieldFunctions[9]) return probe<probeCrossedSwirls>;
    if (f == fieldFunctions[10]) return probe<probeSwirlFloor>;
    return nullptr;
}

FieldSlabFunction fieldSlabFunction(FieldFunction f) {
    if (f == fieldFunctions[13]) return swirlSlab;
    if (f == fieldFunctions[9]) return crossedSwirlsSlab;
    if (f == fieldFunctions[10]) return swirlFloorSlab;
    return nullptr;
}
