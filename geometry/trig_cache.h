// The library's double-precision sin and cos behind small memo tables. Field
// functions evaluate the same angles over and over (a whole row of samples shares
// y, a column shares x); a hit returns the very value the library gave for that
// argument, so results are bit for bit those of sin and cos.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

struct TrigMemo {
    static constexpr int size = 1024;  // power of two
    uint64_t keys[size];
    double values[size];
};

extern TrigMemo sineMemo;
extern TrigMemo cosineMemo;

inline uint32_t trigMemoSlot(uint64_t bits) {
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(bits >> 54) & (TrigMemo::size - 1);
}

inline double trigSin(double a) {
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const uint32_t slot = trigMemoSlot(bits);
    if (sineMemo.keys[slot] == bits) return sineMemo.values[slot];
    const double value = std::sin(a);
    sineMemo.keys[slot] = bits;
    sineMemo.values[slot] = value;
    return value;
}

inline double trigCos(double a) {
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const uint32_t slot = trigMemoSlot(bits);
    if (cosineMemo.keys[slot] == bits) return cosineMemo.values[slot];
    const double value = std::cos(a);
    cosineMemo.keys[slot] = bits;
    cosineMemo.values[slot] = value;
    return value;
}
