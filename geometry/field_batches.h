// Batched evaluation of the fields that are polygonized every frame (the swirls,
// numbers 9, 10 and 13). A batch shares the sines and cosines that several points
// have in common and gives bit for bit the values of the point function.
#pragma once

#include "geometry/field_functions.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Writes f(xs[i], ys[j], z) to out[j * columns + i] for the grid's columns and rows.
using FieldSlabFunction = void (*)(const FieldParameters& f, const float* xs, int columns, const float* ys, int rows,
                                   float z, float* out);
// Writes f at (x, y, z), (x + step, y, z), (x, y + step, z) and (x, y, z + step) to
// out[0..3] for a vertex on a grid edge of one polygonization:
// the edge runs from sample (i, j, k) toward +axis (0 x, 1 y, 2 z), the vertex is
// (x, y, z), its other two coordinates the grid's own (gridColumnXs, gridRowYs,
// gridSlabZs, geometry/state.h), and step is 0.001. Terms that depend on grid
// coordinates only are taken once per polygonization or per slab and shared.
using FieldEdgeProbeFunction = void (*)(const FieldParameters& f, int axis, int i, int j, int k, float x, float y,
                                        float z, float out[4]);

// The batch forms of f, or none when f is evaluated point by point.
FieldSlabFunction fieldSlabFunction(FieldFunction f);
// The edge probe form of f, or none; starts a polygonization's shared terms afresh
// for a grid of columns x rows samples per slab (call it once per polygonization,
// after the grid coordinates are set; every probe of it takes the same parameters).
FieldEdgeProbeFunction startFieldEdgeProbes(FieldFunction f, int columns, int rows);

// Per-column terms of a swirl over one slab (firstSwirlColumns and
// secondSwirlColumns, geometry/state.h); grown on first use, so later slabs of the
// same size allocate nothing. The single-precision terms are kept widened, as
// swirlValueOf (geometry/swirl_field.h) takes them.
struct SwirlColumnTerms {
    std::vector<double> twoE;   // twice the falloff per column
    std::vector<double> s;      // a sine or cosine per column
    std::vector<double> taper;  // 1 - a^2 of the column's coordinate a
    void fit(int columns) {
        if (static_cast<int>(s.size()) < columns) {
            twoE.resize(columns);
            s.resize(columns);
            taper.resize(columns);
        }
    }
};

// Terms of the swirl probes that depend on grid coordinates only (swirlEdgeTerms,
// geometry/state.h), valid while their tag matches: falloffs with their sines per
// a-axis (x or y) and slab, cosines per b-axis for the whole polygonization. A new
// polygonization takes a new epoch, so nothing is ever cleared.
struct SwirlEdgeTerms {
    struct Falloff {
        uint64_t tag;
        float e;
        double sine;
    };
    struct Cosine {
        uint64_t tag;
        double value;
    };
    uint64_t epoch = 0;
    // [a-axis][variant: on the grid, a stepped, c stepped][grid index of a]
    std::vector<Falloff> falloffs[2][3];
    // [b-axis][variant: on the grid, b stepped][grid index of b]
    std::vector<Cosine> cosines[2][2];
};

// The swirls' sine where the falloff is at its constant far value (farSwirlSine,
// geometry/state.h), by the bits of the single-precision angle.
struct FarSwirlSine {
    bool known;
    uint32_t angleBits;
    double sine;
};

// Remembered values of a library function for the slabs (probeCosineMemo,
// geometry/state.h), keyed by the bits of the single-precision
// angle (so -0 and +0 stay apart). A remembered value is the very value the library
// gave, so nothing changes but the time.
struct AngleMemo {
    static constexpr int size = 1024;  // power of two
    struct Entry {
        uint32_t key;
        double value;
    } entries[size];
    // Every entry starts as key 0, the angle +0.0f, with the function's value there:
    // a true entry. Constant, so a memo is ready before any dynamic initialisation.
    constexpr explicit AngleMemo(double valueAtZero) : entries{} {
        for (Entry& e : entries) e = {0, valueAtZero};
    }
    template <double (*function)(double)>
    double get(float angle) {
        uint32_t key;
        std::memcpy(&key, &angle, sizeof key);
        Entry& e = entries[(key * 0x9E3779B1u) >> 22];
        if (e.key != key) e = {key, function(static_cast<double>(angle))};
        return e.value;
    }
};
