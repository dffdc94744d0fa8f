// Batched evaluation of the fields that are polygonized every frame (the swirls,
// numbers 9, 10 and 13). A batch shares the sines and cosines that several points
// have in common and gives bit for bit the values of the point function.
#pragma once

#include "geometry/field_functions.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Writes f(xs[i], ys[j], z) to out[j * columns + i] for the grid's columns and rows.
using FieldSlabFunction = void (*)(const float* xs, int columns, const float* ys, int rows, float z, float* out);
// Writes f at (x, y, z), (x + step, y, z), (x, y + step, z) and (x, y, z + step) to out[0..3].
using FieldProbeFunction = void (*)(float x, float y, float z, float step, float out[4]);

// The batch forms of f, or none when f is evaluated point by point.
FieldSlabFunction fieldSlabFunction(FieldFunction f);
FieldProbeFunction fieldProbeFunction(FieldFunction f);

// Per-column terms of a swirl over one slab (firstSwirlColumns and
// secondSwirlColumns, geometry/state.h); grown on first use, so later slabs of the
// same size allocate nothing.
struct SwirlColumnTerms {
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

// Remembered values of a library function for the probes (probeSineMemo and
// probeCosineMemo, geometry/state.h), keyed by the bits of the single-precision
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
