// Slab evaluators of the swirl fields (numbers 9, 10 and 13). Each term of fieldH
// depends on two of the three coordinates at most, so within one slab (fixed z) the
// sines and cosines are taken once per row or per column instead of per point.
#include "geometry/field_slabs.h"

#include "geometry/swirl_field.h"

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

}  // namespace

FieldSlabFunction fieldSlabFunction(FieldFunction f) {
    if (f == fieldFunctions[13]) return swirlSlab;
    if (f == fieldFunctions[9]) return crossedSwirlsSlab;
    if (f == fieldFunctions[10]) return swirlFloorSlab;
    return nullptr;
}
