// A minimal XM writer for the tests: each case builds the smallest module that
// shows its behaviour. Field meanings follow the XM layout the loader reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Turns plain structs that a test fills in into the bytes of an XM file, held in memory. XmModule
// owns the patterns and instruments, and its build() writes them in file order: module header,
// patterns, then each instrument with its sample headers and sample data. Counts and sizes come
// from the vectors unless an override field replaces them, so a header can be made to disagree
// with the data behind it. Nothing is validated, and values too wide for their field lose their
// high bits. Set channels and a pattern's rows before filling its cells, because both decide where
// a cell is stored.
struct XmCell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows x channels, row after row; missing cells are empty
    bool writeEmpty = false;    // packed size 0: no data at all
    bool unpacked = false;      // every cell as 5 plain bytes
    // An empty vector counts as not set; a filled one wins over cells, writeEmpty and unpacked.
    std::vector<uint8_t> raw;   // when set, written as the packed data as it stands
};

struct XmSample {
    std::vector<int> values;  // decoded values: -128..127 for 8-bit, -32768..32767 for 16-bit
    bool sixteenBit = false;
    uint8_t loopType = 0;                    // type bits 0 and 1
    uint32_t loopStart = 0, loopLength = 0;  // frames
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    int64_t lengthBytes = -1;  // header length override in bytes (-1: from the values)
};

struct XmEnvelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // tick, value
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0, type = 0;
};

struct XmInstrument {
    std::vector<XmSample> samples;
    uint8_t noteToSample[96] = {};
    XmEnvelope volume, panning;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    uint16_t fadeout = 0;      // file value (the loader doubles it)
    // Changes only the count in the header: the samples written are still those in the vector, and
    // 0 is a real override.
    int declaredSamples = -1;  // sample count override
};

struct XmModule {
    int channels = 1;
    uint16_t flags = 0;  // bit 0: linear frequency table
    uint16_t speed = 6;
    uint16_t bpm = 125;
    uint16_t restart = 0;
    std::vector<uint8_t> orders = {0};
    std::vector<XmPattern> patterns = {XmPattern{}};
    std::vector<XmInstrument> instruments;
    // These three change header fields only. Cells are still packed for the real channels, and all
    // patterns are still written.
    int songLengthOverride = -1;
    int patternCountOverride = -1;
    int channelsOverride = -1;
    // Counted from the size field itself: 4 bytes of size, 16 of counts and settings, 256 of
    // orders.
    uint32_t headerSize = 276;

    // Grows the pattern to rows x channels first, so the reference lasts only until a later call
    // resizes the cells. Changing channels between calls shifts the cells already set, except
    // those of row 0.
    XmCell& cell(int pattern, int row, int channel) {
        XmPattern& p = patterns[pattern];
        p.cells.resize(static_cast<size_t>(p.rows) * channels);
        return p.cells[static_cast<size_t>(row) * channels + channel];
    }

    std::vector<uint8_t> build() const {
        std::vector<uint8_t> out;
        auto u8 = [&](int v) { out.push_back(static_cast<uint8_t>(v)); };
        auto u16 = [&](int v) {
            u8(v & 0xFF);
            u8((v >> 8) & 0xFF);
        };
        auto u32 = [&](int64_t v) {
            u16(static_cast<int>(v & 0xFFFF));
            u16(static_cast<int>((v >> 16) & 0xFFFF));
        };
        auto text = [&](const char* s, size_t n) {
            for (size_t i = 0; i < n; ++i) u8(i < std::strlen(s) ? s[i] : 0);
        };
        text("Extended Module: ", 17);
        text("test", 20);
        u8(0x1A);
        text("xm writer", 20);
        u16(0x0104);
        // 60 bytes precede this point (17 + 20 + 1 + 20 + 2), which puts the channel count at file
        // offset 68.
        const size_t headerStart = out.size();
        u32(headerSize);
        u16(songLengthOverride >= 0 ? songLengthOverride : static_cast<int>(orders.size()));
        u16(restart);
        u16(channelsOverride >= 0 ? channelsOverride : channels);
        u16(patternCountOverride >= 0 ? patternCountOverride : static_cast<int>(patterns.size()));
        u16(static_cast<int>(instruments.size()));
        u16(flags);
        u16(speed);
        u16(bpm);
        for (int i = 0; i < 256; ++i) u8(i < static_cast<int>(orders.size()) ? orders[i] : 0);
        // A headerSize below 276 cuts bytes already written, starting from the end of the order
        // table; a larger one pads with zeros.
        out.resize(headerStart + headerSize, 0);
        for (const XmPattern& p : patterns) {
            std::vector<uint8_t> data = p.raw;
            if (data.empty() && !p.writeEmpty) {
                for (int i = 0; i < p.rows * channels; ++i) {
                    XmCell c = i < static_cast<int>(p.cells.size()) ? p.cells[i] : XmCell{};
                    if (p.unpacked) {
                        data.insert(data.end(), {c.note, c.instrument, c.volume, c.effect, c.parameter});
                        continue;
                    }
                    // The top bit marks a packed cell and the low five say which fields follow.
                    // Note 49 with instrument 1 becomes 0x83, 49, 1; an empty cell is the single
                    // byte 0x80.
                    uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) |
                                   (c.effect ? 8 : 0) | (c.parameter ? 16 : 0);
                    data.push_back(mask);
                    if (c.note) data.push_back(c.note);
                    if (c.instrument) data.push_back(c.instrument);
                    if (c.volume) data.push_back(c.volume);
                    if (c.effect) data.push_back(c.effect);
                    if (c.parameter) data.push_back(c.parameter);
                }
            }
            // The pattern header's own length: 4 + 1 + 2 + 2 bytes, with the packed size at offset
            // 7.
            u32(9);
            u8(0);
            u16(p.rows);
            u16(static_cast<int>(data.size()));
            out.insert(out.end(), data.begin(), data.end());
        }
        for (const XmInstrument& ins : instruments) {
            const int count = ins.declaredSamples >= 0 ? ins.declaredSamples : static_cast<int>(ins.samples.size());
            const size_t start = out.size();
            // Without samples the header stops after the sample count: 4 + 22 + 1 + 2 = 29 bytes.
            u32(ins.samples.empty() ? 29 : 263);
            text("instrument", 22);
            u8(0);
            u16(count);
            if (ins.samples.empty()) continue;
            u32(40);
            for (uint8_t s : ins.noteToSample) u8(s);
            auto envelope = [&](const XmEnvelope& e) {
                // The file always has room for 12 points, so unused ones are zero. Points past the
                // twelfth are dropped, though the count written below still includes them.
                for (size_t i = 0; i < 12; ++i) {
                    u16(i < e.points.size() ? e.points[i].first : 0);
                    u16(i < e.points.size() ? e.points[i].second : 0);
                }
            };
            envelope(ins.volume);
            envelope(ins.panning);
            u8(static_cast<int>(ins.volume.points.size()));
            u8(static_cast<int>(ins.panning.points.size()));
            u8(ins.volume.sustain);
            u8(ins.volume.loopStart);
            u8(ins.volume.loopEnd);
            u8(ins.panning.sustain);
            u8(ins.panning.loopStart);
            u8(ins.panning.loopEnd);
            u8(ins.volume.type);
            u8(ins.panning.type);
            u8(ins.vibratoType);
            u8(ins.vibratoSweep);
            u8(ins.vibratoDepth);
            u8(ins.vibratoRate);
            u16(ins.fadeout);
            // The fields end at byte 241; zeros fill the remaining 22 so that the sample headers
            // start where the size field says.
            out.resize(start + 263, 0);
            for (const XmSample& s : ins.samples) {
                const int bytes = s.sixteenBit ? 2 : 1;
                // Length and loop are stored in bytes, so 16-bit frame counts are doubled;
                // lengthBytes is written as given and leaves the data unchanged.
                u32(s.lengthBytes >= 0 ? s.lengthBytes : static_cast<int64_t>(s.values.size()) * bytes);
                u32(static_cast<int64_t>(s.loopStart) * bytes);
                u32(static_cast<int64_t>(s.loopLength) * bytes);
                u8(s.volume);
                u8(static_cast<uint8_t>(s.finetune));
                u8(s.loopType | (s.sixteenBit ? 16 : 0));
                u8(s.panning);
                u8(static_cast<uint8_t>(s.relativeNote));
                u8(0);
                text("sample", 22);
            }
            // A second pass, because all sample headers of an instrument come before the data of
            // its first sample.
            for (const XmSample& s : ins.samples) {
                int previous = 0;
                for (int v : s.values) {
                    // Samples are stored as differences that wrap, starting from 0 for each
                    // sample. In 8 bits, 100 then -100 gives 100 and 56 (-200 mod 256), and adding
                    // 56 to 100 wraps back to -100.
                    int delta = v - previous;
                    previous = v;
                    if (s.sixteenBit)
                        u16(delta & 0xFFFF);
                    else
                        u8(delta & 0xFF);
                }
            }
        }
        return out;
    }
};

// One instrument with one sample mapped to every note.
inline XmInstrument instrumentWith(const XmSample& sample) {
    // noteToSample starts as all zeros, so every note picks the one sample added here.
    XmInstrument ins;
    ins.samples.push_back(sample);
    return ins;
}

// An 8-bit sample of n frames of a square-ish wave, for notes that should sound.
inline XmSample squareSample(int frames, uint8_t loopType = 1) {
    XmSample s;
    // One period is 16 frames, so a length that is a multiple of 16 loops without a break in the
    // wave; 64 frames hold four periods.
    for (int i = 0; i < frames; ++i) s.values.push_back(i % 16 < 8 ? 100 : -100);
    s.loopType = loopType;
    s.loopStart = 0;
    s.loopLength = loopType ? static_cast<uint32_t>(frames) : 0;
    return s;
}

// XM note numbers: C-0 is 1; octave o, semitone k (C = 0).
constexpr uint8_t xmNote(int octave, int semitone) { return static_cast<uint8_t>(octave * 12 + semitone + 1); }
// One above the highest note, xmNote(7, 11) = 96.
constexpr uint8_t keyOffNote = 97;
