// Batch forms of the swirl fields (numbers 9, 10 and 13). Each term of fieldH
// depends on two of the three coordinates at most, so within one slab (fixed z) the
// sines and cosines are taken once per row or per column instead of per point, and
// the four points of a normal share half of theirs.
#include "geometry/field_batches.h"

#include "geometry/state.h"
#include "geometry/swirl_field.h"

#include <cstring>

// Marks a function whose loops vectorise: where the processor has AVX2 or AVX-512
// (chosen at run time, on Linux only) they take two or four times the lanes. Same operations, same bits:
// nothing is contracted into fused multiply-adds (-ffp-contract=off).
#if defined(__x86_64__) && defined(__linux__)
#define ISOLINE_WIDE_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ISOLINE_WIDE_CLONES
#endif

namespace {

double libraryCosine(double a) { return std::cos(a); }

// Beyond a radius of 1 the falloff is one constant (its last table entry), so the
// sine of a swirl there is one value per p1: the last such one is remembered by the
// bits of its angle.
double swirlSineFar(float e) {
    const float angle = 4.0f * (e + geometryState.fieldP[0]);  // swirlSine's angle
    uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    FarSwirlSine& far = geometryState.farSwirlSine;
    if (far.known && far.angleBits == bits) return far.sine;
    const double sine = std::sin(static_cast<double>(angle));
    if (e == geometryState.falloffTable[falloffEntries - 1]) far = {true, bits, sine};
    return sine;
}
// The cosines depend on one coordinate only, so the slabs take the same ones slab
// after slab.
double probeCosine(float y) {
    return geometryState.probeCosineMemo.get<libraryCosine>(8.0f * (y + geometryState.fieldP[1]));
}

// fieldH(x, y, z): falloff and sine per column, cosine per row.
ISOLINE_WIDE_CLONES void swirlSlab(const float* xs, int columns, const float* ys, int rows, float z, float* out) {
    SwirlColumnTerms& first = geometryState.firstSwirlColumns;
    first.fit(columns);
    double* twoE = first.twoE.data();
    double* sine = first.s.data();
    for (int i = 0; i < columns; i++) {
        const float e = swirlFalloff(xs[i], z);
        twoE[i] = 2.0f * e;
        sine[i] = swirlSineFar(e);
    }
    const double zUp = z + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = probeCosine(y);
        const double taper = 1.0f - y * y;
        for (int i = 0; i < columns; i++)
            out[i] = static_cast<float>(swirlValueOf(twoE[i], sine[i], cosine, zUp, taper));
    }
}

// fieldH(x, y, z) + fieldH(y, x, z) + 0.5.
ISOLINE_WIDE_CLONES void crossedSwirlsSlab(const float* xs, int columns, const float* ys, int rows, float z,
                                           float* out) {
    SwirlColumnTerms& first = geometryState.firstSwirlColumns;
    SwirlColumnTerms& second = geometryState.secondSwirlColumns;
    first.fit(columns);
    second.fit(columns);
    double* twoE = first.twoE.data();
    double* sine = first.s.data();
    double* cosine2 = second.s.data();  // the second swirl's cosine and taper run along x
    double* taper2 = second.taper.data();
    for (int i = 0; i < columns; i++) {
        const float e = swirlFalloff(xs[i], z);
        twoE[i] = 2.0f * e;
        sine[i] = swirlSineFar(e);
        cosine2[i] = probeCosine(xs[i]);
        taper2[i] = 1.0f - xs[i] * xs[i];
    }
    const double zUp = z + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = probeCosine(y);
        const double taper = 1.0f - y * y;
        const float e2 = swirlFalloff(y, z);
        const double twoE2 = 2.0f * e2;
        const double sine2 = swirlSineFar(e2);
        for (int i = 0; i < columns; i++) {
            const float h1 = static_cast<float>(swirlValueOf(twoE[i], sine[i], cosine, zUp, taper));
            const float h2 = static_cast<float>(swirlValueOf(twoE2, sine2, cosine2[i], zUp, taper2[i]));
            out[i] = h1 + h2 + 0.5f;
        }
    }
}

// 0.25 (fieldH(2x', y', 2z') + fieldH(y', 2x', 2z')) (1 - y'^2) - y' + 0.4 with
// x' = 1.1 x, y' = 1.1 y, z' = 1.1 z.
ISOLINE_WIDE_CLONES void swirlFloorSlab(const float* xs, int columns, const float* ys, int rows, float z, float* out) {
    SwirlColumnTerms& first = geometryState.firstSwirlColumns;
    SwirlColumnTerms& second = geometryState.secondSwirlColumns;
    first.fit(columns);
    second.fit(columns);
    double* twoE = first.twoE.data();
    double* sine = first.s.data();
    double* cosine2 = second.s.data();
    double* taper2 = second.taper.data();
    const float z2 = 2.0f * (1.1f * z);
    for (int i = 0; i < columns; i++) {
        const float x2 = 2.0f * (1.1f * xs[i]);
        const float e = swirlFalloff(x2, z2);
        twoE[i] = 2.0f * e;
        sine[i] = swirlSineFar(e);
        cosine2[i] = probeCosine(x2);
        taper2[i] = 1.0f - x2 * x2;
    }
    const double zUp = z2 + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float ys1 = 1.1f * ys[j];
        const double cosine = probeCosine(ys1);
        const float taper = 1.0f - ys1 * ys1;
        const double taperWide = taper;
        const float e2 = swirlFalloff(ys1, z2);
        const double twoE2 = 2.0f * e2;
        const double sine2 = swirlSineFar(e2);
        for (int i = 0; i < columns; i++) {
            const float h1 = static_cast<float>(swirlValueOf(twoE[i], sine[i], cosine, zUp, taperWide));
            const float h2 = static_cast<float>(swirlValueOf(twoE2, sine2, cosine2[i], zUp, taper2[i]));
            out[i] = 0.25f * (h1 + h2) * taper - ys1 + 0.4f;
        }
    }
}

// Edge probes. A vertex on an edge along axis D has grid coordinates on the other
// two axes, so of the terms of fieldH(a, b, c) those whose coordinates avoid D
// repeat for every vertex of the same row, column or slab: they are taken once (by
// the same arithmetic, so the same bits) and looked up; the others are taken
// directly, which never misses a shared value since the vertex coordinate is its own.

constexpr float probeStep = 0.001f;

// The swirl coordinates of the fields: fieldH sees (t<0>(x), t<1>(y), t<2>(z)).
struct PlainAxes {
    template <int Q>
    static float t(float a) {
        return a;
    }
};
struct FloorAxes {  // fieldFunctions[10]: x' = 1.1 x, 2x', y', 2z'
    template <int Q>
    static float t(float a) {
        if constexpr (Q == 1) return 1.1f * a;
        return 2.0f * (1.1f * a);
    }
};

// The probe points' coordinates P[axis][point] and their swirl coordinates T.
template <class Axes>
struct EdgeProbePoints {
    float P[3][4], T[3][4];
    explicit EdgeProbePoints(const float v[3]) {
        for (int q = 0; q < 3; q++)
            for (int p = 0; p < 4; p++) P[q][p] = p == q + 1 ? v[q] + probeStep : v[q];
        for (int p = 0; p < 4; p++) {
            T[0][p] = Axes::template t<0>(P[0][p]);
            T[1][p] = Axes::template t<1>(P[1][p]);
            T[2][p] = Axes::template t<2>(P[2][p]);
        }
    }
};

// fieldH(T[A], T[B], T[2]) at the four points (B the other of x and y) for a vertex
// on an edge along D from sample idx. Point A + 1 steps a, point B + 1 steps b,
// point 3 steps c.
template <class Axes, int D, int A>
void swirlEdgeTerm(const int idx[3], const EdgeProbePoints<Axes>& pts, float h[4]) {
    constexpr int B = 1 - A;
    SwirlEdgeTerms& terms = geometryState.swirlEdgeTerms;
    float e[4];
    double sine[4], cosine[4];
    if constexpr (D != A && D != 2) {
        // a and c on the grid: one falloff per a index and slab for each variant.
        const uint64_t tag = terms.epoch << 8 | static_cast<uint64_t>(idx[2]);
        const int points[3] = {0, A + 1, 3};
        for (int variant = 0; variant < 3; variant++) {
            SwirlEdgeTerms::Falloff& f = terms.falloffs[A][variant][idx[A]];
            const int p = points[variant];
            if (f.tag != tag) {
                f.e = swirlFalloff(pts.T[A][p], pts.T[2][p]);
                f.sine = swirlSineFar(f.e);
                f.tag = tag;
            }
            e[p] = f.e;
            sine[p] = f.sine;
        }
    } else {
        for (int p : {0, A + 1, 3}) {
            e[p] = swirlFalloff(pts.T[A][p], pts.T[2][p]);
            sine[p] = swirlSineFar(e[p]);
        }
    }
    e[B + 1] = e[0];  // stepping b leaves the falloff
    sine[B + 1] = sine[0];
    if constexpr (D != B) {
        // b on the grid: one cosine per b index for the polygonization.
        for (int variant = 0; variant < 2; variant++) {
            SwirlEdgeTerms::Cosine& c = terms.cosines[B][variant][idx[B]];
            const int p = variant == 0 ? 0 : B + 1;
            if (c.tag != terms.epoch) {
                c.value = swirlCosine(pts.T[B][p]);
                c.tag = terms.epoch;
            }
            cosine[p] = c.value;
        }
    } else {
        cosine[0] = swirlCosine(pts.T[B][0]);
        cosine[B + 1] = swirlCosine(pts.T[B][B + 1]);
    }
    cosine[A + 1] = cosine[3] = cosine[0];  // stepping a or c leaves the cosine
    for (int p = 0; p < 4; p++) h[p] = swirlValue(e[p], sine[p], cosine[p], pts.T[B][p], pts.T[2][p]);
}

// The fields: fieldH (13), fieldH(x, y, z) + fieldH(y, x, z) + 0.5 (9) and the
// floor (10), as their point functions combine the terms.
struct SwirlEdge {
    using Axes = PlainAxes;
    template <int D>
    static void probe(const int idx[3], const float v[3], float out[4]) {
        const EdgeProbePoints<Axes> pts(v);
        swirlEdgeTerm<Axes, D, 0>(idx, pts, out);
    }
};
// Two crossed terms, fieldH(t(x), t(y), t(z)) and fieldH(t(y), t(x), t(z)), joined
// by combine(first, second, t(y)).
template <class AxesOf, float (*combine)(float, float, float)>
struct CrossedEdge {
    using Axes = AxesOf;
    template <int D>
    static void probe(const int idx[3], const float v[3], float out[4]) {
        const EdgeProbePoints<Axes> pts(v);
        float first[4], second[4];
        swirlEdgeTerm<Axes, D, 0>(idx, pts, first);
        swirlEdgeTerm<Axes, D, 1>(idx, pts, second);
        for (int p = 0; p < 4; p++) out[p] = combine(first[p], second[p], pts.T[1][p]);
    }
};
float crossedSwirls(float h1, float h2, float) { return h1 + h2 + 0.5f; }
float swirlFloor(float h1, float h2, float ys) { return 0.25f * (h1 + h2) * (1.0f - ys * ys) - ys + 0.4f; }
using CrossedSwirlsEdge = CrossedEdge<PlainAxes, crossedSwirls>;
using SwirlFloorEdge = CrossedEdge<FloorAxes, swirlFloor>;

template <class Field>
void edgeProbe(int axis, int i, int j, int k, float x, float y, float z, float out[4]) {
    const int idx[3] = {i, j, k};
    const float v[3] = {x, y, z};
    if (axis == 0) {
        Field::template probe<0>(idx, v, out);
    } else if (axis == 1) {
        Field::template probe<1>(idx, v, out);
    } else {
        Field::template probe<2>(idx, v, out);
    }
}

}  // namespace

FieldEdgeProbeFunction startFieldEdgeProbes(FieldFunction f, int columns, int rows) {
    FieldEdgeProbeFunction probe = nullptr;
    if (f == fieldFunctions[13]) probe = edgeProbe<SwirlEdge>;
    if (f == fieldFunctions[9]) probe = edgeProbe<CrossedSwirlsEdge>;
    if (f == fieldFunctions[10]) probe = edgeProbe<SwirlFloorEdge>;
    if (!probe) return nullptr;
    SwirlEdgeTerms& terms = geometryState.swirlEdgeTerms;
    terms.epoch++;
    const size_t size = static_cast<size_t>(columns > rows ? columns : rows);
    for (auto& axis : terms.falloffs)
        for (auto& variant : axis)
            if (variant.size() < size) variant.resize(size);
    for (auto& axis : terms.cosines)
        for (auto& variant : axis)
            if (variant.size() < size) variant.resize(size);
    return probe;
}

FieldSlabFunction fieldSlabFunction(FieldFunction f) {
    if (f == fieldFunctions[13]) return swirlSlab;
    if (f == fieldFunctions[9]) return crossedSwirlsSlab;
    if (f == fieldFunctions[10]) return swirlFloorSlab;
    return nullptr;
}
