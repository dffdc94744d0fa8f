// A test-side reading of an XM module's structure: header, cells, instruments,
// sample headers, and a walk of the order list in our player's timing. It is
// independent of the player so that the shipped module can be checked on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScannedCell {
    uint8_t note, instrument, volume, effect, parameter;
};

struct ScannedSample {
    uint32_t length, loopStart, loopLength;  // bytes (8-bit samples: frames)
    uint8_t type;                            // bits 0-1 loop kind, bit 4 16-bit
};

struct ScannedInstrument {
    int sampleCount;
    uint8_t volumePoints, panningPoints;
    uint8_t volumeType, panningType;  // bit 0 on, bit 1 sustain, bit 2 loop
    uint8_t volumeSustain, panningLoopStart, panningLoopEnd;
    std::vector<ScannedSample> samples;
};

struct ScannedModule {
    bool valid = false;
    std::string signature;
    uint16_t version = 0;
    uint32_t headerSize = 0;
    int songLength = 0, restart = 0, channels = 0, patternCount = 0, instrumentCount = 0;
    int flags = 0, speed = 0, bpm = 0;
    std::vector<uint8_t> orders;
    std::vector<std::vector<ScannedCell>> patterns;  // rows x channels cells each
    std::vector<int> rowCounts;
    std::vector<ScannedInstrument> instruments;
    size_t endOffset = 0;  // where the last sample's data ends
};

ScannedModule scanModule(const uint8_t* data, size_t size);

struct OrderStart {
    int order;
    double seconds;     // when the order entry's first row begins
    double rowSeconds;  // how long that first row lasts
};

struct SongWalk {
    std::vector<OrderStart> starts;
    double seconds = 0;  // until the song comes back to an order it has played
};

// Walks the order list from the start with Fxx, EEx, Bxx and Dxx, a tick lasting
// floor(2.5 * 44100 / bpm) frames, until an order entry would start a second time.
SongWalk walkSong(const ScannedModule& module);
