// The module player's records: one loaded module (Song) with its patterns,
// instruments and samples, and the replay state of its channels. Plain records;
// the loader fills them, the replay and the mixer read and update them. The
// bounded pattern lookups at the end (song.cpp) are the only code here.
#pragma once

#include <cstdint>

struct Song;
using TickRoutine = void (*)(Song* song);

struct PatternCell {     // 5 bytes, in file order
    uint8_t note;        // 0 none, 1..96 notes, 255 key off (97 in the file)
    uint8_t instrument;  // 0 none, 1..128
    uint8_t volume;      // volume-column byte as in the file
    uint8_t effect;      // effect number as in the file
    uint8_t parameter;
};
static_assert(sizeof(PatternCell) == 5, "cells are packed 5-byte records");

struct Pattern {
    int32_t rowCount;
    // rowCount x channelCount cells, row after row. Only the first storedCells
    // are held: cells past the end of a cut-short file are empty and are not
    // stored, so a tiny file cannot make the loader allocate without bound.
    PatternCell* cells;
    int32_t storedCells;
};

struct EnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0..64 in valid modules
};

struct Sample {
    int16_t* data;        // length values, then 8 spare values (the loop guard first); none when length is 0
    uint32_t length;      // frames
    uint32_t loopStart;   // frames
    uint32_t loopLength;  // frames; never 0 unless length is 0
    uint8_t volume;       // 0..64
    int8_t finetune;
    uint32_t panning;  // 0..255
    uint8_t bits;      // 8 or 16 as read; 16 once the data is converted
    uint8_t loopMode;  // 1 none, 2 forward, 4 ping-pong (0 only for emptySample)
    int8_t relativeNote;
};

enum : uint8_t { ENV_ON = 1, ENV_SUSTAIN = 2, ENV_LOOP = 4 };
enum : uint8_t { LOOP_NONE = 1, LOOP_FORWARD = 2, LOOP_PINGPONG = 4 };

constexpr int envelopePointsStored = 12;

// One envelope of an instrument, as the file gives it. Indices and the count are
// not checked against the twelve stored points: points past them read as tick 0,
// value 0 (envelopePoint).
struct EnvelopeShape {
    EnvelopePoint points[envelopePointsStored];
    uint8_t pointCount;                   // 0..255 as in the file
    uint8_t sustain, loopStart, loopEnd;  // point indices
    uint8_t flags;                        // ENV_* bits; 0 with fewer than 2 points
};

struct Instrument {
    int32_t sampleCount;  // 0..16
    Sample* samples[16];  // slots from sampleCount on refer to emptySample
    uint8_t noteToSample[96];
    EnvelopeShape volumeEnvelope;   // values 0..64: 64 full volume
    EnvelopeShape panningEnvelope;  // values 0..64: 32 centre
    uint8_t vibratoType, vibratoSweep, vibratoDepth, vibratoRate;
    uint16_t fadeout;  // twice the file's value (16-bit)
};

struct Song {
    Pattern* patterns;          // allocatedPatterns entries
    Instrument* instruments;    // instrumentCount entries
    int16_t songLength;         // valid order entries, 0..256
    int16_t restartPosition;    // order position after the last one
    int16_t channelCount;       // 1..32
    int32_t usedPatterns;       // 1 + largest pattern number among the first songLength orders
    int32_t allocatedPatterns;  // max(file's pattern count, usedPatterns)
    int16_t instrumentCount;
    int16_t flags;         // bit 0: linear frequency table, else Amiga
    int16_t defaultSpeed;  // ticks per row
    int16_t defaultBpm;    // 1..32767
    uint8_t orderTable[256];
    uint8_t defaultGlobalVolume;  // 64
    TickRoutine tickRoutine;      // songTick
    int32_t framesPerTick;        // output frames per tick, at least 1
    int32_t framesLeftInTick;     // frames still to mix before the next tick
    int32_t globalVolume;         // 0..64
    uint8_t globalVolumeSlideMemory;
    int32_t tick;   // tick within the row; 0 is the row tick
    int32_t speed;  // ticks per row
    int32_t bpm;
    int32_t row;
    int32_t orderPosition;
    int32_t patternDelayTicks;
    int32_t nextRow;    // row to take at the next row tick, or -1
    int32_t nextOrder;  // order position to take at the next row tick, or -1
    // The row whose cells this row's ticks read: a pattern loop (E6y) moves
    // `row` during the row, but every tick of it still reads the row it began on.
    int32_t cellRow;
};

struct Voice;

// One envelope's running state in a channel.
struct EnvelopeState {
    int32_t tick;
    int32_t pointIndex;
    int32_t value;      // 16.16 fixed point
    int32_t output;     // 0..64 (panning: 32 is the centre)
    int32_t increment;  // 16.16 per tick
    uint8_t finished;
};

enum : uint8_t {
    UPDATE_FREQUENCY = 1,
    UPDATE_VOLUME = 2,
    UPDATE_PANNING = 4,
    UPDATE_TRIGGER = 8,
    UPDATE_RESTART = 0x20,  // sample offset out of range: restart the old sound from frame 0
};

struct Channel {
    uint8_t note;         // 0-based
    uint8_t updateFlags;  // UPDATE_*; cleared at the start of every tick
    Voice* voice;         // voice n or n + 32
    int32_t period;       // units of the song's frequency table
    int32_t volume;       // 0..64 (Cxx may store up to 255)
    int32_t panning;      // 0..255 (volume-column slides may leave it)
    int32_t volumeDelta;  // tremolo or tremor offset, 0 at every tick start
    int32_t periodDelta;  // vibrato, arpeggio and auto-vibrato offset
    EnvelopeState volumeEnvelope;
    EnvelopeState panningEnvelope;
    int32_t fadeoutVolume;        // 65536 = full
    int32_t autoVibratoPosition;  // 0..255
    int32_t autoVibratoSweep;     // ticks since the instrument started, up to its sweep
    uint8_t keyOff;
    uint8_t instrumentIndex;  // file instrument number - 1
    uint8_t realNote;         // note + relative note, 0-based
    int32_t notePeriod;       // period of the last note (tone-portamento target)
    uint8_t lastEffect;
    int32_t sampleOffsetMemory;
    uint8_t portaUpMemory, portaDownMemory, tonePortaSpeed, volumeSlideMemory, panningSlideMemory, retriggerMemory,
        finePortaUpMemory, finePortaDownMemory, fineVolumeSlideMemory, extraFinePortaUpMemory, extraFinePortaDownMemory;
    int32_t tonePortaTarget;
    int8_t vibratoPosition;  // -32..31
    uint8_t vibratoSpeed, vibratoDepth;
    int8_t tremoloPosition;  // -32..31
    uint8_t tremoloSpeed, tremoloDepth;
    uint8_t tremorCounter, tremorOnTicks, tremorOffTicks;
    int32_t patternLoopRow;
    int32_t patternLoopCount;
    uint8_t waveControl;  // low nibble vibrato, high nibble tremolo waveform
};

constexpr int maxChannels = 32;
// The channel table, emptySample and emptyInstrument are in music/state.h.

// Reading a song's patterns by order position. Every lookup is bounded: positions
// outside the order table, patterns never allocated and cells past a cut-short
// pattern all read as empty, so the replay never checks a count itself.

// The pattern order position `orderPosition` names; none outside 0..255 or for a
// pattern never allocated.
const Pattern* patternAt(const Song* song, int32_t orderPosition);
// The cell of `channel` at `row` in the pattern at `orderPosition`. Cells outside
// the pattern, of a pattern never allocated, or past a cut-short pattern read as empty.
const PatternCell& cellAt(const Song* song, int32_t orderPosition, int32_t row, int32_t channel);
// Rows of the pattern at an order position; 64 for a pattern never allocated.
int32_t rowCountAt(const Song* song, int32_t orderPosition);
