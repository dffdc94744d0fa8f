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
double swirlSineFar(float p1, float e) {
    const float angle = 4.0f * (e + p1);  // swirlSine's angle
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
double probeCosine(float p2, float y) { return geometryState.probeCosineMemo.get<libraryCosine>(8.0f * (y + p2)); }

// fieldH(x, y, z): falloff and sine per column, cosine per row.
ISOLINE_WIDE_CLONES void swirlSlab(const FieldParameters& f, const float* xs, int columns, const float* ys, int rows,
                                   float z, float* out) {
    const float p1 = f.p1, p2 = f.p2;  // held: the stores to out may alias f
    SwirlColumnTerms& first = geometryState.firstSwirlColumns;
    first.fit(columns);
    double* twoE = first.twoE.data();
    double* sine = first.s.data();
    for (int i = 0; i < columns; i++) {
        const float e = swirlFalloff(xs[i], z);
        twoE[i] = 2.0f * e;
        sine[i] = swirlSineFar(p1, e);
    }
    const double zUp = z + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = probeCosine(p2, y);
        const double taper = 1.0f - y * y;
        for (int i = 0; i < columns; i++)
            out[i] = static_cast<float>(swirlValueOf(twoE[i], sine[i], cosine, zUp, taper));
    }
}

// fieldH(x, y, z) + fieldH(y, x, z) + 0.5.
ISOLINE_WIDE_CLONES void crossedSwirlsSlab(const FieldParameters& f, const float* xs, int columns, const float* ys,
                                           int rows, float z, float* out) {
    const float p1 = f.p1, p2 = f.p2;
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
        sine[i] = swirlSineFar(p1, e);
        cosine2[i] = probeCosine(p2, xs[i]);
        taper2[i] = 1.0f - xs[i] * xs[i];
    }
    const double zUp = z + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float y = ys[j];
        const double cosine = probeCosine(p2, y);
        const double taper = 1.0f - y * y;
        const float e2 = swirlFalloff(y, z);
        const double twoE2 = 2.0f * e2;
        const double sine2 = swirlSineFar(p1, e2);
        for (int i = 0; i < columns; i++) {
            const float h1 = static_cast<float>(swirlValueOf(twoE[i], sine[i], cosine, zUp, taper));
            const float h2 = static_cast<float>(swirlValueOf(twoE2, sine2, cosine2[i], zUp, taper2[i]));
            out[i] = h1 + h2 + 0.5f;
        }
    }
}

// 0.25 (fieldH(2x', y', 2z') + fieldH(y', 2x', 2z')) (1 - y'^2) - y' + 0.4 with
// x' = 1.1 x, y' = 1.1 y, z' = 1.1 z.
ISOLINE_WIDE_CLONES void swirlFloorSlab(const FieldParameters& f, const float* xs, int columns, const float* ys,
                                        int rows, float z, float* out) {
    const float p1 = f.p1, p2 = f.p2;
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
        sine[i] = swirlSineFar(p1, e);
        cosine2[i] = probeCosine(p2, x2);
        taper2[i] = 1.0f - x2 * x2;
    }
    const double zUp = z2 + 1.0f;
    for (int j = 0; j < rows; j++, out += columns) {
        const float ys1 = 1.1f * ys[j];
        const double cosine = probeCosine(p2, ys1);
        const float taper = 1.0f - ys1 * ys1;
        const double taperWide = taper;
        const float e2 = swirlFalloff(ys1, z2);
        const double twoE2 = 2.0f * e2;
        const double sine2 = swirlSineFar(p1, e2);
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

struct FalloffSine {
    float e;
    double sine;
};
FalloffSine falloffSine(float p1, float a, float c) {
    const float e = swirlFalloff(a, c);
    return {e, swirlSineFar(p1, e)};
}
// The falloff and sine at a point whose a and c are on the grid, remembered per
// slab (tag) under variant and a's grid index.
FalloffSine gridFalloffSine(SwirlEdgeTerms::Falloff& f, uint64_t tag, float p1, float a, float c) {
    if (f.tag != tag) {
        const FalloffSine v = falloffSine(p1, a, c);
        f = {tag, v.e, v.sine};
    }
    return {f.e, f.sine};
}
// The cosine at a point whose b is on the grid, remembered for the polygonization.
double gridCosine(SwirlEdgeTerms::Cosine& c, uint64_t epoch, float p2, float b) {
    if (c.tag != epoch) c = {epoch, swirlCosine(p2, b)};
    return c.value;
}

// fieldH(T[A], T[B], T[2]) at the four points (B the other of x and y) for a vertex
// on an edge along D from sample idx. Point A + 1 steps a, point B + 1 steps b,
// point 3 steps c. In two steps: the constructor takes the falloffs that are not
// on the grid, values the sines and cosines and the four values. Every library call
// waits for all the work before it, so a probe takes its falloffs (for both terms)
// before its first call, not one before each.
template <class Axes, int D, int A>
class SwirlEdgeTerm {
public:
    SwirlEdgeTerm(const FieldParameters& f, const EdgeProbePoints<Axes>& pts) : T(pts.T), p1(f.p1), p2(f.p2) {
        if constexpr (!onGrid) {
            e0 = swirlFalloff(T[A][0], T[2][0]);
            ea = swirlFalloff(T[A][A + 1], T[2][A + 1]);
            ec = swirlFalloff(T[A][3], T[2][3]);
        }
    }
    void values(const int idx[3], float h[4]) const {
        SwirlEdgeTerms& terms = geometryState.swirlEdgeTerms;
        FalloffSine f0, fa, fc;  // at points 0, A + 1 and 3; stepping b leaves the falloff
        if constexpr (onGrid) {
            // a and c on the grid: one falloff per a index and slab for each variant.
            const uint64_t tag = terms.epoch << 8 | static_cast<uint64_t>(idx[2]);
            f0 = gridFalloffSine(terms.falloffs[A][0][idx[A]], tag, p1, T[A][0], T[2][0]);
            fa = gridFalloffSine(terms.falloffs[A][1][idx[A]], tag, p1, T[A][A + 1], T[2][A + 1]);
            fc = gridFalloffSine(terms.falloffs[A][2][idx[A]], tag, p1, T[A][3], T[2][3]);
        } else {
            f0 = {e0, swirlSineFar(p1, e0)};
            fa = {ea, swirlSineFar(p1, ea)};
            fc = {ec, swirlSineFar(p1, ec)};
        }
        double c0, cb;  // at points 0 and B + 1; stepping a or c leaves the cosine
        if constexpr (D != B) {
            // b on the grid: one cosine per b index for the polygonization.
            c0 = gridCosine(terms.cosines[B][0][idx[B]], terms.epoch, p2, T[B][0]);
            cb = gridCosine(terms.cosines[B][1][idx[B]], terms.epoch, p2, T[B][B + 1]);
        } else {
            c0 = swirlCosine(p2, T[B][0]);
            cb = swirlCosine(p2, T[B][B + 1]);
        }
        h[0] = swirlValue(f0.e, f0.sine, c0, T[B][0], T[2][0]);
        h[A + 1] = swirlValue(fa.e, fa.sine, c0, T[B][A + 1], T[2][A + 1]);
        h[B + 1] = swirlValue(f0.e, f0.sine, cb, T[B][B + 1], T[2][B + 1]);
        h[3] = swirlValue(fc.e, fc.sine, c0, T[B][3], T[2][3]);
    }

private:
    static constexpr int B = 1 - A;
    static constexpr bool onGrid = D != A && D != 2;  // a and c on the grid
    const float (&T)[3][4];
    const float p1, p2;            // the swirl's phase and height offset
    float e0 = 0, ea = 0, ec = 0;  // the falloffs off the grid
};

// The fields: fieldH (13), fieldH(x, y, z) + fieldH(y, x, z) + 0.5 (9) and the
// floor (10), as their point functions combine the terms.
struct SwirlEdge {
    using Axes = PlainAxes;
    template <int D>
    static void probe(const FieldParameters& f, const int idx[3], const float v[3], float out[4]) {
        const EdgeProbePoints<Axes> pts(v);
        SwirlEdgeTerm<Axes, D, 0>(f, pts).values(idx, out);
    }
};
// Two crossed terms, fieldH(t(x), t(y), t(z)) and fieldH(t(y), t(x), t(z)), joined
// by combine(first, second, t(y)).
template <class AxesOf, float (*combine)(float, float, float)>
struct CrossedEdge {
    using Axes = AxesOf;
    template <int D>
    static void probe(const FieldParameters& f, const int idx[3], const float v[3], float out[4]) {
        const EdgeProbePoints<Axes> pts(v);
        const SwirlEdgeTerm<Axes, D, 0> firstTerm(f, pts);
        const SwirlEdgeTerm<Axes, D, 1> secondTerm(f, pts);
        float first[4], second[4];
        firstTerm.values(idx, first);
        secondTerm.values(idx, second);
        for (int p = 0; p < 4; p++) out[p] = combine(first[p], second[p], pts.T[1][p]);
    }
};
float crossedSwirls(float h1, float h2, float) { return h1 + h2 + 0.5f; }
float swirlFloor(float h1, float h2, float ys) { return 0.25f * (h1 + h2) * (1.0f - ys * ys) - ys + 0.4f; }
using CrossedSwirlsEdge = CrossedEdge<PlainAxes, crossedSwirls>;
using SwirlFloorEdge = CrossedEdge<FloorAxes, swirlFloor>;

template <class Field>
void edgeProbe(const FieldParameters& f, int axis, int i, int j, int k, float x, float y, float z, float out[4]) {
    const int idx[3] = {i, j, k};
    const float v[3] = {x, y, z};
    if (axis == 0) {
        Field::template probe<0>(f, idx, v, out);
    } else if (axis == 1) {
        Field::template probe<1>(f, idx, v, out);
    } else {
        Field::template probe<2>(f, idx, v, out);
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
