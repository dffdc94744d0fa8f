// The four layered tracks of timed entries and the production's end.
#pragma once

#include <cstdint>

enum : uint8_t {
    TrackEnd = 0x01,             // the end entry: never current
    TransitionPushRight = 0x02,
    TransitionPushDown = 0x04,
    TransitionSwingIn = 0x08,
    TransitionPushUp = 0x10,
};

// One 8-byte entry as stored in the script.
struct TrackEntry {
    uint8_t scene;   // 1..14; 0 draws nothing while current
    uint8_t flags;   // TrackEnd or transition bits; 0 for a plain cut
    uint16_t start;  // script units of 40 ms (4 clock units)
    int16_t offset;  // scene time offset, script units
    int16_t speed;   // scene time rate in 1/256 (256 = real time)
};
static_assert(sizeof(TrackEntry) == 8, "entries are stored as 8 bytes");

// A track: entries in ascending start order from 0, closed by a TrackEnd entry.
using Track = const TrackEntry*;

constexpr int trackCount = 4;
extern const Track tracks[trackCount];  // the production script's tracks, drawn in this order

extern float productionEnd;  // clock units: 4 × the start of track 0's end entry; 0 until computed

// Derives productionEnd from track 0 (stays 0 when track 0 has only its end entry).
void computeProductionEnd();
