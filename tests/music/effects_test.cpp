// Effects on the row tick and the other ticks, the volume column, envelopes,
// fadeout and auto-vibrato.
#include "tests/music/music_fixture.h"

#include "music/effects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One channel, speed 6, a note of instrument 1 on row 0 with `first`, then
// `second` on row 1 (empty cells by default).
XmModule effectModule(XmCell first, XmCell second = {}, XmInstrument instrument = instrumentWith(squareSample(64))) {
    XmModule m;
    m.speed = 6;
    m.patterns[0].rows = 8;
    m.instruments.push_back(instrument);
    XmCell a = first;
    if (a.note == 0) a.note = xmNote(4, 0);
    if (a.instrument == 0) a.instrument = 1;
    m.cell(0, 0, 0) = a;
    m.cell(0, 1, 0) = second;
    return m;
}

// A channel field after each of `count` ticks.
std::vector<int> trace(const XmModule& m, int count, const std::function<int(const Channel&)>& field) {
    SongPtr song = startSong(m);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        songTick(song.get());
        values.push_back(field(blockFillerState.channels[0]));
    }
    return values;
}

using Values = std::vector<int>;
int period(const Channel& c) { return c.period; }
int periodDelta(const Channel& c) { return c.periodDelta; }
int volume(const Channel& c) { return c.volume; }
int volumeDelta(const Channel& c) { return c.volumeDelta; }
int panning(const Channel& c) { return c.panning; }

}  // namespace

TEST(Effects, Arpeggio) {
    // 037 at speed 6: row tick base note, then +3, +7, 0, +3, +7 semitones.
    XmModule linear = effectModule({0, 0, 0, 0x0, 0x37});
    linear.flags = 1;
    EXPECT_EQ(trace(linear, 6, periodDelta), (Values{0, 192, 448, 0, 192, 448}));
    XmModule amiga = effectModule({0, 0, 0, 0x0, 0x37});
    const int base = amigaPeriod(48, 0);
    EXPECT_EQ(trace(amiga, 6, periodDelta), (Values{0, amigaPeriod(51, 0) - base, amigaPeriod(55, 0) - base, 0,
                                                    amigaPeriod(51, 0) - base, amigaPeriod(55, 0) - base}));
}

TEST(Effects, Portamentos) {
    const struct {
        const char* name;
        XmCell first, second;
        Values periods;
    } cases[] = {
        {"1xx stops at 56", {xmNote(7, 11), 1, 0, 0x1, 0xFF}, {}, {113, 56, 56, 56, 56, 56, 56}},
        {"2xx has no limit", {0, 0, 0, 0x2, 0x80}, {}, {1712, 2224, 2736, 3248, 3760, 4272, 4272}},
        {"1xx memory", {0, 0, 0, 0x1, 0x02}, {0, 0, 0, 0x1, 0}, {1712, 1704, 1696, 1688, 1680, 1672, 1672}},
        {"E1y fine, row tick only", {0, 0, 0, 0xE, 0x13}, {}, {1700, 1700, 1700, 1700, 1700, 1700, 1700}},
        {"E2y fine", {0, 0, 0, 0xE, 0x23}, {}, {1724, 1724, 1724, 1724, 1724, 1724, 1724}},
        {"X1y extra fine", {0, 0, 0, 0x21, 0x13}, {}, {1709, 1709, 1709, 1709, 1709, 1709, 1709}},
        {"X2y extra fine", {0, 0, 0, 0x21, 0x23}, {}, {1715, 1715, 1715, 1715, 1715, 1715, 1715}},
        {"X3y does nothing", {0, 0, 0, 0x21, 0x33}, {}, {1712, 1712, 1712, 1712, 1712, 1712, 1712}},
    };
    for (const auto& c : cases) EXPECT_EQ(trace(effectModule(c.first, c.second), 7, period), c.periods) << c.name;
}

TEST(Effects, TonePortamento) {
    // From 1712 towards 1700 at speed 4: there on the first other tick, and stays.
    XmModule m = effectModule({}, {xmNote(4, 0), 0, 0, 0x3, 0x04});
    XmSample s = squareSample(64);
    s.finetune = 16;  // the second note's period is 1700
    m.instruments.push_back(instrumentWith(s));
    m.cell(0, 1, 0).instrument = 0;
    SongPtr song = startSong(m);
    ticks(song.get(), 6);
    song->instruments[0].samples[0]->finetune = 16;
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 1712);
    EXPECT_EQ(blockFillerState.channels[0].tonePortaTarget, 1700);
    EXPECT_EQ(blockFillerState.channels[0].updateFlags & UPDATE_TRIGGER, 0);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 1700);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 1700);
}

TEST(Effects, VibratoTremoloTremor) {
    // Vibrato 4 speed 8 depth 4, sine: the row tick uses position 0, the
    // others use the position and then advance it (0, 8, 16, 24, -32).
    EXPECT_EQ(trace(effectModule({0, 0, 0, 0x4, 0x84}), 6, periodDelta), (Values{0, 0, -20, -28, -20, 0}));
    // Tremolo at volume 60 with a positive offset of 10 gives 4.
    XmModule tremolo = effectModule({0, 0, 0x4C, 0x7, 0x8F});
    EXPECT_EQ(trace(tremolo, 3, volumeDelta), (Values{0, 0, 4}));
    // Tremor T12: 2 ticks on, 3 off.
    EXPECT_EQ(trace(effectModule({0, 0, 0, 0x1D, 0x12}), 6, volumeDelta), (Values{0, 0, -64, -64, -64, 0}));
}

TEST(Effects, VolumeEffects) {
    const struct {
        const char* name;
        XmCell first;
        Values volumes;
    } cases[] = {
        {"Axy up", {0, 0, 0x30, 0xA, 0x20}, {32, 34, 36, 38, 40, 42}},
        {"Axy down, not below 0", {0, 0, 0x14, 0xA, 0x03}, {4, 1, 0, 0, 0, 0}},
        {"Cxx stores above 64", {0, 0, 0, 0xC, 0x90}, {0x90, 0x90, 0x90, 0x90, 0x90, 0x90}},
        {"EAy", {0, 0, 0x30, 0xE, 0xA5}, {37, 37, 37, 37, 37, 37}},
        {"EBy", {0, 0, 0x30, 0xE, 0xB5}, {27, 27, 27, 27, 27, 27}},
        {"ECy cuts at tick 2", {0, 0, 0, 0xE, 0xC2}, {64, 64, 0, 0, 0, 0}},
        {"6xy slides after vibrato", {0, 0, 0x30, 0x6, 0x01}, {32, 31, 30, 29, 28, 27}},
        {"R12 lowers by 1 every second tick", {0, 0, 0x30, 0x1B, 0x12}, {32, 32, 31, 31, 30, 30}},
        {"R82 keeps the volume", {0, 0, 0x30, 0x1B, 0x82}, {32, 32, 32, 32, 32, 32}},
        {"R62 two thirds", {0, 0, 0x30, 0x1B, 0x62}, {32, 32, 21, 21, 14, 14}},
        {"RE2 three halves, limited", {0, 0, 0x30, 0x1B, 0xE2}, {32, 32, 48, 48, 64, 64}},
        {"volume column 0x6v slides every tick", {0, 0, 0x62, 0, 0}, {62, 60, 58, 56, 54, 52}},
        {"volume column 0x8v on the row tick only", {0, 0, 0x82, 0, 0}, {62, 62, 62, 62, 62, 62}},
        {"volume column 0x9v limited", {0, 0, 0x9F, 0, 0}, {64, 64, 64, 64, 64, 64}},
    };
    for (const auto& c : cases) EXPECT_EQ(trace(effectModule(c.first), 6, volume), c.volumes) << c.name;
}

TEST(Effects, RetriggerFlags) {
    // R82 and E92: a trigger every second tick.
    for (uint8_t effect : {uint8_t(0x1B), uint8_t(0xE)}) {
        XmModule m = effectModule({0, 0, 0, effect, static_cast<uint8_t>(effect == 0xE ? 0x92 : 0x82)});
        EXPECT_EQ(trace(m, 6, [](const Channel& c) { return c.updateFlags & UPDATE_TRIGGER ? 1 : 0; }),
                  (Values{1, 0, 1, 0, 1, 0}))
            << int(effect);
    }
}

TEST(Effects, PanningEffects) {
    const struct {
        const char* name;
        XmCell first;
        Values panning;
    } cases[] = {
        {"8xx", {0, 0, 0, 0x8, 0x20}, {0x20, 0x20, 0x20}},
        {"E8y", {0, 0, 0, 0xE, 0x83}, {48, 48, 48}},
        {"Pxy right", {0, 0, 0, 0x19, 0x40}, {128, 132, 136}},
        {"Pxy left", {0, 0, 0xC0, 0x19, 0x05}, {0, 0, 0}},
        {"volume column Cv", {0, 0, 0xC4, 0, 0}, {64, 64, 64}},
        {"volume column Dv, no limit", {0, 0, 0xD3, 0, 0}, {125, 122, 119}},
        {"volume column Ev", {0, 0, 0xE3, 0, 0}, {131, 134, 137}},
    };
    for (const auto& c : cases) EXPECT_EQ(trace(effectModule(c.first), 3, panning), c.panning) << c.name;
}

TEST(Effects, GlobalVolume) {
    XmModule m = effectModule({0, 0, 0, 0x10, 0x50}, {0, 0, 0, 0x11, 0x03});
    SongPtr song = startSong(m);
    songTick(song.get());
    EXPECT_EQ(song->globalVolume, 64);  // G limited to 64
    ticks(song.get(), 5);
    songTick(song.get());
    EXPECT_EQ(song->globalVolumeSlideMemory, 0x03);
    songTick(song.get());
    EXPECT_EQ(song->globalVolume, 61);
}

TEST(Effects, NoteDelay) {
    XmModule m = effectModule({0, 0, 0x20, 0, 0}, {xmNote(5, 0), 1, 0x30, 0xE, 0xD3});
    SongPtr song = startSong(m);
    ticks(song.get(), 6);
    songTick(song.get());  // row tick of the delayed note: nothing changes yet
    EXPECT_EQ(blockFillerState.channels[0].updateFlags & (UPDATE_TRIGGER | UPDATE_VOLUME), 0);
    EXPECT_EQ(blockFillerState.channels[0].period, 1712);
    EXPECT_EQ(blockFillerState.channels[0].volume, 0x10);
    ticks(song.get(), 2);
    EXPECT_EQ(blockFillerState.channels[0].volume, 0x10);
    songTick(song.get());  // tick 3: the note starts with its volume column
    EXPECT_EQ(blockFillerState.channels[0].period, 856);
    EXPECT_EQ(blockFillerState.channels[0].volume, 0x20);
    EXPECT_TRUE(blockFillerState.channels[0].updateFlags & UPDATE_TRIGGER);
}

TEST(Effects, SampleOffset) {
    // Inside the sample: the voice starts there. At or beyond its end: no new
    // note, the old sound restarts from frame 0.
    XmModule m =
        effectModule({0, 0, 0, 0x9, 0x01}, {xmNote(4, 0), 0, 0, 0x9, 0x10}, instrumentWith(squareSample(1000, 0)));
    SongPtr song = startSong(m);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].voice->positionInt, 256u);
    Voice* first = blockFillerState.channels[0].voice;
    float out[2 * 100] = {};
    mixVoices(out, 100);
    ticks(song.get(), 5);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].voice, first);  // no trigger, no voice swap
    EXPECT_EQ(first->positionInt, 0u);
    EXPECT_EQ(blockFillerState.channels[0].sampleOffsetMemory, 0x10);
}

TEST(Effects, VibratoWaveforms) {
    const struct {
        uint8_t waveControl;
        int8_t position;
        int delta;
    } cases[] = {
        // clang-format off
        {0, 16, -60}, {0, -16, 60}, {0, 0, 0},   // sine
        {1, 16, -32}, {1, -16, 28},               // ramp
        {2, 0, -60},  {2, -1, 60},  {3, 5, -60},  // square
        // clang-format on
    };
    for (auto c : cases) {
        Channel channel = {};
        channel.waveControl = c.waveControl;
        channel.vibratoDepth = 8;
        channel.vibratoPosition = c.position;
        doVibrato(&channel);
        EXPECT_EQ(channel.periodDelta, c.delta) << int(c.waveControl) << " " << int(c.position);
        EXPECT_EQ(channel.vibratoPosition, c.position);  // not advanced here
    }
}

TEST(Effects, WaveControlKeepsPositionsAcrossInstruments) {
    XmModule m = effectModule({0, 0, 0, 0xE, 0x44}, {0, 0, 0, 0x4, 0x84});
    m.cell(0, 2, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    SongPtr song = startSong(m);
    ticks(song.get(), 12);
    const int8_t kept = blockFillerState.channels[0].vibratoPosition;
    EXPECT_NE(kept, 0);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].vibratoPosition, kept);  // E44 keeps it over the new instrument
}

TEST(Envelopes, VolumeEnvelopeOutputs) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.volume.points = {{0, 64}, {10, 0}};
    ins.volume.type = ENV_ON;
    XmModule m = effectModule({}, {}, ins);
    m.patterns[0].rows = 4;
    Values out = trace(m, 12, [](const Channel& c) { return c.volumeEnvelope.output; });
    EXPECT_EQ(out, (Values{64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0}));
    SongPtr song = startSong(m);
    ticks(song.get(), 11);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.finished, 1);
}

TEST(Envelopes, SustainHoldsUntilKeyOff) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.volume.points = {{0, 64}, {2, 32}, {4, 0}};
    ins.volume.type = ENV_ON | ENV_SUSTAIN;
    ins.volume.sustain = 1;
    ins.fadeout = 0x800;
    XmModule m = effectModule({}, {keyOffNote, 0, 0, 0, 0}, ins);
    Values out = trace(m, 10, [](const Channel& c) { return c.volumeEnvelope.output; });
    EXPECT_EQ(out, (Values{64, 48, 32, 32, 32, 32, 32, 16, 0, 0}));
    Values fade = trace(m, 9, [](const Channel& c) { return c.fadeoutVolume; });
    EXPECT_EQ(fade, (Values{65536, 65536, 65536, 65536, 65536, 65536, 61440, 57344, 53248}));
}

TEST(Envelopes, LoopReturnsToItsStart) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.volume.points = {{0, 0}, {2, 64}, {4, 32}, {6, 64}};
    ins.volume.type = ENV_ON | ENV_LOOP;
    ins.volume.loopStart = 1;
    ins.volume.loopEnd = 3;
    XmModule m = effectModule({}, {}, ins);
    Values out = trace(m, 12, [](const Channel& c) { return c.volumeEnvelope.output; });
    EXPECT_EQ(out, (Values{0, 32, 64, 48, 32, 48, 64, 48, 32, 48, 64, 48}));
}

TEST(Envelopes, PanningEnvelopeSwingsACentredChannel) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.panning.points = {{0, 0}, {4, 64}};
    ins.panning.type = ENV_ON;
    XmModule m = effectModule({}, {}, ins);
    SongPtr song = startSong(m);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].voice->panning, 0);  // 128 + 4 x (0 - 32)
    ticks(song.get(), 4);
    EXPECT_EQ(blockFillerState.channels[0].voice->panning, 255);  // 128 + 4 x 32, limited
}

TEST(Envelopes, SetEnvelopePosition) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.volume.points = {{0, 64}, {10, 0}, {20, 32}};
    ins.volume.type = ENV_ON;
    const struct {
        uint8_t position;
        int output, index, finished;
    } cases[] = {
        {5, 32, 1, 0},
        {15, 15, 2, 0},
        {30, 32, 2, 1},
        {0, 64, 1, 0},
    };
    for (auto c : cases) {
        XmModule m = effectModule({0, 0, 0, 0x15, c.position}, {}, ins);
        SongPtr song = startSong(m);
        songTick(song.get());
        EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.output, c.output) << int(c.position);
        EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.pointIndex, c.index) << int(c.position);
        EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.finished, c.finished) << int(c.position);
    }
}

TEST(Envelopes, PointsBeyondTheStoredTwelveReadAsZero) {
    // The instrument holds the volume envelope's count, indices and flags, then the
    // panning envelope, right after the twelve volume points, so an unbounded read
    // of volume points 12 and 13 would find those bytes (point 12: tick 14, value
    // 0x10C; point 13 reaches into panning point 0) instead of tick 0, value 0.
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.volume.points = {{0, 64}, {4, 32}};
    ins.volume.type = ENV_ON | ENV_LOOP;
    ins.volume.loopStart = 12;
    ins.volume.loopEnd = 1;
    ins.panning.points = {{50, 40}, {60, 10}};  // switched off: only there to be misread
    SongPtr song = startSong(effectModule({}, {}, ins));
    song->instruments[0].volumeEnvelope.pointCount = 14;  // a count past the stored points
    ticks(song.get(), 5);                                 // tick 4 reaches point 1, the loop end, and jumps to point 12
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.pointIndex, 13);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.tick, 1);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.output, 0);
    EXPECT_EQ(blockFillerState.channels[0].voice->volume, 0);

    // Far past the instrument: loop start 200, sustain 250, 255 points.
    ins.volume.type = ENV_ON | ENV_LOOP | ENV_SUSTAIN;
    ins.volume.loopStart = 200;
    ins.volume.sustain = 250;
    song = startSong(effectModule({}, {}, ins));
    song->instruments[0].volumeEnvelope.pointCount = 255;
    ticks(song.get(), 40);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.pointIndex, 201);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.output, 0);
}

TEST(AutoVibrato, SweepReachesFullDepth) {
    XmInstrument ins = instrumentWith(squareSample(64));
    ins.vibratoType = 1;  // square: +64 for the first half of the cycle
    ins.vibratoDepth = 8;
    ins.vibratoSweep = 16;
    ins.vibratoRate = 1;
    XmModule m = effectModule({}, {}, ins);
    m.speed = 32;
    Values deltas = trace(m, 18, periodDelta);
    EXPECT_EQ(deltas[0], 0);  // the first tick adds nothing
    EXPECT_EQ(deltas[1], 0);  // depth 8 x 64 x 1/16 of the sweep = 32, >> 6 = 0
    EXPECT_EQ(deltas[16], 8);
    EXPECT_EQ(deltas[17], 8);
}

TEST(AutoVibrato, Waveforms) {
    const struct {
        uint8_t type;
        uint8_t position;
        int value;
    } cases[] = {
        // clang-format off
        {0, 64, 63},  {0, 192, -63}, {1, 0, 64},   {1, 128, -64}, {2, 0, 0},
        {2, 64, -32}, {3, 0, 0},     {3, 64, 32}, {7, 64, 63},  // types above 3 use the sine
        // clang-format on
    };
    for (auto c : cases) {
        Instrument ins = {};
        ins.vibratoType = c.type;
        ins.vibratoDepth = 64;
        Channel channel = {};
        channel.autoVibratoPosition = c.position;
        doAutoVibrato(&channel, &ins);
        EXPECT_EQ(channel.periodDelta, c.value) << int(c.type) << " " << int(c.position);
        EXPECT_TRUE(channel.updateFlags & UPDATE_FREQUENCY);
    }
}

TEST(Effects, TonePortamentoWithVolumeSlide) {
    XmModule m = effectModule({}, {xmNote(5, 0), 0, 0, 0x3, 0x08});
    m.cell(0, 2, 0) = {0, 0, 0, 0x5, 0x02};
    SongPtr song = startSong(m);
    ticks(song.get(), 7);  // rows 0 and the row tick of row 1: target 856, speed 8
    EXPECT_EQ(blockFillerState.channels[0].tonePortaTarget, 856);
    ticks(song.get(), 5);
    EXPECT_EQ(blockFillerState.channels[0].period, 1712 - 5 * 32);
    songTick(song.get());  // row 2's row tick: 5xy keeps the target, remembers the slide
    EXPECT_EQ(blockFillerState.channels[0].volume, 64);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 1712 - 6 * 32);
    EXPECT_EQ(blockFillerState.channels[0].volume, 62);
}

TEST(Effects, FinetuneWaveformAndKeyOffEffects) {
    // E58 writes finetune 8 into the sample; the next note's period uses it.
    XmModule e5 = effectModule({0, 0, 0, 0xE, 0x58}, {xmNote(4, 0), 0, 0, 0, 0});
    SongPtr song = startSong(e5);
    ticks(song.get(), 6);
    EXPECT_EQ(blockFillerState.channels[0].notePeriod, 1712);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].notePeriod, amigaPeriod(48, 8));
    EXPECT_EQ(song->instruments[0].samples[0]->finetune, 8);
    // E72: square tremolo, full depth at once.
    XmModule e7 = effectModule({0, 0, 0x30, 0xE, 0x72}, {0, 0, 0, 0x7, 0x48});
    song = startSong(e7);
    ticks(song.get(), 7);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].volumeDelta, 31);  // depth 8 x 255 (square) = 2040, >> 6
    // Kxx keys off whatever its parameter.
    XmModule k = effectModule({0, 0, 0, 0x14, 0x33});
    song = startSong(k);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].keyOff, 1);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.output, 0);  // no envelope: cut
}

TEST(Effects, VolumeColumnVibratoAndPortamento) {
    // 0xA4 sets the vibrato speed; 0xB8 the depth, and vibrates on the other ticks.
    XmModule m = effectModule({0, 0, 0xA4, 0, 0}, {0, 0, 0xB8, 0, 0});
    SongPtr song = startSong(m);
    ticks(song.get(), 7);
    EXPECT_EQ(blockFillerState.channels[0].vibratoSpeed, 4);
    EXPECT_EQ(blockFillerState.channels[0].vibratoDepth, 8);
    EXPECT_EQ(blockFillerState.channels[0].vibratoPosition, 0);
    ticks(song.get(), 2);
    EXPECT_EQ(blockFillerState.channels[0].vibratoPosition, 8);
    EXPECT_NE(blockFillerState.channels[0].periodDelta, 0);
    // 0xF2 beside a note: the pitch changes at once, the sample is not restarted.
    XmModule f = effectModule({}, {xmNote(5, 0), 0, 0xF2, 0, 0});
    song = startSong(f);
    ticks(song.get(), 6);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 856);
    EXPECT_EQ(blockFillerState.channels[0].tonePortaSpeed, 0x20);
    EXPECT_EQ(blockFillerState.channels[0].updateFlags & UPDATE_TRIGGER, 0);
}
