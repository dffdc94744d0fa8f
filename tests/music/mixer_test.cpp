// updateVoice, the mixer's runs, loops, ramps and voice swap, and the PCM conversion.
#include "tests/music/music_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A sample over caller-owned data (length values + 8 spare).
struct TestSample {
    std::vector<int16_t> data;
    // Its data pointer refers to the vector above. A copied TestSample would still point into the
    // original's buffer, so tests build the object in place and keep it alive while a voice plays
    // it.
    Sample sample = {};
    TestSample(std::vector<int16_t> values, uint8_t mode, uint32_t loopStart, uint32_t loopLength) {
        data = values;
        // Comes before data() is taken, because growing the vector may move its storage. The spare
        // values give the guard a place when the loop runs to the last frame, and leave zeros
        // after an unlooped sample.
        data.resize(values.size() + 8, 0);
        sample.data = data.data();
        sample.length = static_cast<uint32_t>(values.size());
        sample.loopMode = mode;
        // Follows the loader: an unlooped sample gets start 0 and a loop length equal to its full
        // length.
        sample.loopStart = mode == LOOP_NONE ? 0 : loopStart;
        sample.loopLength = mode == LOOP_NONE ? sample.length : loopLength;
        sample.bits = 16;
        // The index just past the loop, where interpolation from the last loop frame reads its
        // second value. The guard written here replaces a real frame if the loop ends early: with
        // loop 100 + 50, data[150] becomes a copy of data[100] or of data[149].
        const uint32_t end = sample.loopStart + sample.loopLength;
        if (mode == LOOP_FORWARD) data[end] = data[sample.loopStart];
        if (mode == LOOP_PINGPONG) data[end] = data[end - 1];
    }
};

// Each value is its own index times the scale, so a mixed output value tells which frame was read.
std::vector<int16_t> ramp(int n, int scale = 1) {
    std::vector<int16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(i * scale));
    return v;
}

// A voice 0 playing `sample` at `step` frames per output frame, full gains settled.
Voice& playing(const Sample* sample, double step, double position, int32_t direction = DIRECTION_FORWARD) {
    setOutputRate(44100);
    Voice& v = blockFillerState.voices[0];
    v.sample = sample;
    // Steps and positions are 32.32 fixed point: whole frames in the upper word, the fraction in
    // the lower. A step of 0.25 gives stepInt 0 and stepFrac 0x40000000.
    const uint64_t s = static_cast<uint64_t>(step * 4294967296.0);
    v.stepInt = static_cast<uint32_t>(s >> 32);
    v.stepFrac = static_cast<uint32_t>(s);
    const int64_t p = static_cast<int64_t>(position * 4294967296.0);
    v.positionInt = static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32);
    v.positionFrac = static_cast<uint32_t>(p);
    v.direction = direction;
    v.volume = 127;
    v.panning = 0;
    // The last gains equal the targets, and the current gains below match too, so no ramp starts
    // unless a test changes one of them.
    v.leftGain = v.lastLeftGain = 255;
    v.rightGain = v.lastRightGain = 0;
    // The running gain is held at 256 times the target's scale, which leaves room for fractional
    // steps during a ramp.
    v.currentLeft = 255 * 256;
    v.currentRight = 0;
    return v;
}

// The whole part is read as signed, because a ping-pong reflection at frame 0 can leave the
// position 2^-32 below zero. It is then stored as 0xFFFFFFFF with a full fraction and comes out
// here as just under 0.
double position(const Voice& v) { return static_cast<int32_t>(v.positionInt) + v.positionFrac / 4294967296.0; }

}  // namespace

TEST(UpdateVoice, VolumeAndGains) {
    const struct {
        // Full scale is 64 for volume, envelope and global volume, and 65536 for the fadeout.
        int32_t volume, envelope, fadeout, global, panning;
        // Results are cut down, not rounded. Volume 32 gives 32 x 255 / 128 = 63.75, so 63. Left
        // is the voice volume x (255 - panning) / 255 and right is the voice volume x panning /
        // 255: panning 64 at 127 gives 95.1 and 31.9, so 95 and 31.
        int32_t voiceVolume, left, right;
    } cases[] = {
        // clang-format off
        {64, 64, 65536, 64, 128, 127, 63, 63},
        {64, 64, 65536, 64, 255, 127, 0, 127},  // 255 is hard right
        {64, 64, 65536, 64, 0, 127, 127, 0},    // 0 is hard left
        {64, 64, 65536, 64, 64, 127, 95, 31},
        {32, 64, 65536, 64, 128, 63, 31, 31},
        {64, 32, 32768, 64, 128, 31, 15, 15},
        {64, 64, 65536, 0, 128, 0, 0, 0},
        {0x90, 64, 65536, 64, 128, 286, 142, 143},  // Cxx above 64 is not limited
        // clang-format on
    };
    setOutputRate(44100);
    Song song = {};
    for (auto c : cases) {
        Channel channel = {};
        channel.voice = &blockFillerState.voices[0];
        channel.volume = c.volume;
        channel.panning = c.panning;
        channel.volumeEnvelope.output = c.envelope;
        // 32 is the middle of the panning envelope, which leaves the channel's panning unmoved.
        channel.panningEnvelope.output = 32;
        channel.fadeoutVolume = c.fadeout;
        channel.updateFlags = UPDATE_PANNING | UPDATE_VOLUME;
        song.globalVolume = c.global;
        updateVoice(&channel, &musicSetup.emptySample, &song);
        EXPECT_EQ(blockFillerState.voices[0].volume, c.voiceVolume) << c.volume << " " << c.panning;
        EXPECT_EQ(blockFillerState.voices[0].leftGain, c.left) << c.volume << " " << c.panning;
        EXPECT_EQ(blockFillerState.voices[0].rightGain, c.right) << c.volume << " " << c.panning;
    }
}

TEST(Mixer, PanningZeroIsHeardOnTheLeftAnd255OnTheRight) {
    // Channel 0 at 8xx 00, channel 1 at 8xx FF, each alone in a render through the
    // block filler; a sample of constant 64 (16384 as 16-bit) at full volume.
    for (int ch = 0; ch < 2; ++ch) {
        XmModule m;
        m.channels = 2;
        m.patterns[0].rows = 4;
        XmSample s;
        // A constant sample makes the output independent of position, step and loop wrap, so only
        // the gain decides the value.
        s.values.assign(200, 64);
        s.loopType = 1;
        s.loopLength = 200;
        m.instruments.push_back(instrumentWith(s));
        m.cell(0, 0, ch) = {xmNote(4, 0), 1, 0, 0x8, static_cast<uint8_t>(ch == 0 ? 0x00 : 0xFF)};
        SongPtr song = startSong(m);
        ASSERT_TRUE(allocateBuffers());
        // Starts at the first ring block, so the rendered frames lie at the beginning of
        // outputRing.
        sharedPlayerState.nextRingBlock = 0;
        fillBlock();
        // Frame 200 is past the 128-frame ramp: gain 127 on one side, 0 on the other.
        const int16_t* frame = musicSetup.outputRing + 2 * 200;
        const int16_t loud = 8160;  // 16384 x 127 / 255, rounded to nearest
        EXPECT_EQ(frame[0], ch == 0 ? loud : 0) << "left, panning " << (ch == 0 ? 0 : 255);
        EXPECT_EQ(frame[1], ch == 0 ? 0 : loud) << "right, panning " << (ch == 0 ? 0 : 255);
    }
}

TEST(UpdateVoice, Frequency) {
    const struct {
        int16_t flags;
        int32_t period, delta;
        // The step is the frequency divided by the output rate. Period 100 gives 143170 Hz, which
        // is 3 whole frames and a remainder of 10870 / 44100 per output frame.
        uint32_t stepInt, stepFrac;
    } cases[] = {
        {0, 1712, 0, 0, static_cast<uint32_t>((uint64_t(8362) << 32) / 44100)},  // 14317056 / 1712, truncated
        {1, 4608, 0, 0, static_cast<uint32_t>((uint64_t(8363) << 32) / 44100)},
        {1, 3840, 0, 0, static_cast<uint32_t>((uint64_t(16726) << 32) / 44100)},
        {0, 100, 0, 3, static_cast<uint32_t>((uint64_t(143170 % 44100) << 32) / 44100)},
        {0, 200000, 0, 0, static_cast<uint32_t>((uint64_t(100) << 32) / 44100)},  // at least 100 Hz
        {0, -5, 0, 0, static_cast<uint32_t>((uint64_t(100) << 32) / 44100)},
    };
    setOutputRate(44100);
    for (auto c : cases) {
        Song song = {};
        // Flag 1 selects linear periods, where 768 units less double the frequency: 4608 gives
        // 8363 Hz and 3840 gives 16726 Hz. Without it the frequency is 14317056 divided by the
        // period, so 200000 would give 71 Hz and is raised to 100.
        song.flags = c.flags;
        Channel channel = {};
        channel.voice = &blockFillerState.voices[0];
        channel.period = c.period;
        channel.periodDelta = c.delta;
        channel.updateFlags = UPDATE_FREQUENCY;
        updateVoice(&channel, &musicSetup.emptySample, &song);
        EXPECT_EQ(blockFillerState.voices[0].stepInt, c.stepInt) << c.period;
        EXPECT_EQ(blockFillerState.voices[0].stepFrac, c.stepFrac) << c.period;
    }
}

TEST(UpdateVoice, TriggerMovesToThePartnerWhileTheOldSoundRampsDown) {
    setOutputRate(44100);
    TestSample a(std::vector<int16_t>(100, 1000), LOOP_FORWARD, 0, 100);
    TestSample b(std::vector<int16_t>(100, 2000), LOOP_FORWARD, 0, 100);
    Song song = {};
    song.globalVolume = 64;
    Channel channel = {};
    channel.voice = &blockFillerState.voices[3];
    channel.volume = 64;
    channel.panning = 128;
    channel.volumeEnvelope.output = 64;
    channel.fadeoutVolume = 65536;
    channel.period = 1712;
    channel.updateFlags = UPDATE_TRIGGER | UPDATE_VOLUME | UPDATE_FREQUENCY;
    // Set by hand, since the flags used in this test leave out UPDATE_PANNING.
    blockFillerState.voices[3].panning = 128;
    updateVoice(&channel, &a.sample, &song);
    EXPECT_EQ(channel.voice, &blockFillerState.voices[3]);  // silent voice: the note starts on it
    // UPDATE_FREQUENCY is left out this time, so the new voice can get its step only by copying it
    // from the old one.
    channel.updateFlags = UPDATE_TRIGGER | UPDATE_VOLUME;
    updateVoice(&channel, &b.sample, &song);
    EXPECT_EQ(channel.voice, &blockFillerState.voices[35]);
    // A channel's two voices lie 32 apart, here 3 and 35. The copy of the old voice's state must
    // not carry its index along.
    EXPECT_EQ(blockFillerState.voices[35].index, 35);
    EXPECT_EQ(blockFillerState.voices[35].sample, &b.sample);
    EXPECT_EQ(blockFillerState.voices[35].stepFrac, blockFillerState.voices[3].stepFrac);  // copied before the new note
    EXPECT_EQ(blockFillerState.voices[3].sample, &a.sample);
    // The old voice keeps its sample but aims at gain 0, so the mixer can fade it out instead of
    // cutting it with a click.
    EXPECT_EQ(blockFillerState.voices[3].leftGain, 0);
    EXPECT_EQ(blockFillerState.voices[3].volume, 0);
    channel.updateFlags = UPDATE_TRIGGER;
    updateVoice(&channel, &a.sample, &song);
    // The voices alternate with each trigger. No mixing has run in between, so voice 3 is taken
    // back even though its fade has not been played.
    EXPECT_EQ(channel.voice, &blockFillerState.voices[3]);  // and back
}

TEST(UpdateVoice, StartOffsetBeyondTheLoopEndIsDropped) {
    setOutputRate(44100);
    TestSample s(ramp(100), LOOP_NONE, 0, 0);
    Song song = {};
    Channel channel = {};
    channel.voice = &blockFillerState.voices[0];
    // One offset inside the sample, one exactly on its end, which is already out of range, and one
    // far beyond.
    for (uint32_t offset : {50u, 100u, 5000u}) {
        // A cleared voice is silent, so the trigger starts on this voice and does not move to the
        // partner.
        blockFillerState.voices[0] = Voice{};
        blockFillerState.voices[0].startOffset = offset;
        channel.updateFlags = UPDATE_TRIGGER;
        updateVoice(&channel, &s.sample, &song);
        EXPECT_EQ(blockFillerState.voices[0].positionInt, offset < 100 ? offset : 0u) << offset;
        // The offset is used up by the trigger, dropped or not, so it cannot reach a later note.
        EXPECT_EQ(blockFillerState.voices[0].startOffset, 0u);
    }
}

TEST(Mixer, NewNoteRampsInOver128Frames) {
    TestSample s(std::vector<int16_t>(1000, 25500), LOOP_FORWARD, 0, 1000);
    Voice& v = playing(&s.sample, 1.0, 0.0);
    // The target gain is still 255, and with no ramp under way mixVoices has to start one itself
    // on seeing the difference.
    v.currentLeft = 0;
    v.rampFramesLeft = 0;
    std::vector<float> out(2 * 200, 0.0f);
    mixVoices(out.data(), 200);
    EXPECT_EQ(out[0], 0.0f);  // the first frame uses gain 0
    // The gain grows by 65280 / 128 = 510 per frame, so frame 64 has half the full value, 12750.
    EXPECT_NEAR(out[2 * 64], 25500.0f * 64 / 128, 1.0f);
    EXPECT_NEAR(out[2 * 127], 25500.0f * 127 / 128, 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 128], 25500.0f);
    EXPECT_FLOAT_EQ(out[2 * 199], 25500.0f);
    EXPECT_EQ(out[1], 0.0f);
    // The ramp must end exactly on the target; a remainder would start another ramp on the next
    // call.
    EXPECT_EQ(v.currentLeft, 255 * 256);
    EXPECT_EQ(v.rampFramesLeft, 0);
}

TEST(Mixer, RampSpansCalls) {
    TestSample s(std::vector<int16_t>(1000, 25500), LOOP_FORWARD, 0, 1000);
    Voice& v = playing(&s.sample, 1.0, 0.0);
    v.currentLeft = 0;
    std::vector<float> out(2 * 200, 0.0f);
    mixVoices(out.data(), 50);
    // 50 of the 128 ramp frames are done, and the rest waits in the voice for the next call.
    EXPECT_EQ(v.rampFramesLeft, 78);
    // Two floats per frame, so an offset of 100 continues at frame 50.
    mixVoices(out.data() + 100, 150);
    EXPECT_NEAR(out[2 * 100], 25500.0f * 100 / 128, 2.0f);
    EXPECT_FLOAT_EQ(out[2 * 150], 25500.0f);
}

TEST(Mixer, Interpolation) {
    TestSample s({0, 1000, 3000, 0}, LOOP_NONE, 0, 0);
    Voice& v = playing(&s.sample, 0.25, 0.0);
    float out[2 * 8] = {};
    mixVoices(out, 8);
    // Four outputs fall between each pair of frames: steps of 250 from 0 to 1000, then steps of
    // 500 towards 3000. Gain 255 passes the values unchanged.
    const float expected[] = {0, 250, 500, 750, 1000, 1500, 2000, 2500};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(position(v), 2.0);
}

// Plain runs mix several frames per pass and share work between the sides; each
// value must still be exactly the frame formula's, lane order and the sign of a
// zero included (-0.0 in the buffer stays -0.0 only when a negative frame adds
// s x 0 / 255). 45 frames reach the passes of eight and four, a pair and an odd frame.
TEST(Mixer, PlainRunsGiveTheFrameFormulaOnBothSides) {
    struct Case {
        const char* name;
        int32_t leftGain, rightGain;
    };
    const Case cases[] = {{"centred", 63, 63}, {"left only", 127, 0}, {"right only", 0, 127}, {"both", 40, 87}};
    std::vector<int16_t> values;
    // Scatters values of both signs over -10000 to 9999 in a repeatable way, so swapped lanes do
    // not go unnoticed.
    for (int i = 0; i < 64; ++i) values.push_back(static_cast<int16_t>(i * 7919 % 20000 - 10000));
    // The last output reads near 1.25 + 44 x 0.37 = 17.5, far from the end at 64, so no boundary
    // interrupts the run.
    TestSample sample(values, LOOP_NONE, 0, 0);
    constexpr int frames = 45;
    // Converted just as playing() does it, so both sides step through bit-identical positions.
    const uint64_t step = static_cast<uint64_t>(0.37 * 4294967296.0);
    for (const Case& c : cases) {
        Voice& v = playing(&sample.sample, 0.37, 1.25);
        v.leftGain = v.lastLeftGain = c.leftGain;
        v.rightGain = v.lastRightGain = c.rightGain;
        v.currentLeft = c.leftGain * 256;
        v.currentRight = c.rightGain * 256;
        std::vector<float> out(2 * frames), expected(2 * frames);
        // A buffer that already holds values shows that the mixer adds to it and does not
        // overwrite it.
        for (int i = 0; i < 2 * frames; ++i) out[i] = expected[i] = i % 3 == 0 ? -0.0f : 0.5f * i;
        uint64_t p = uint64_t(5) << 30;  // 1.25
        for (int i = 0; i < frames; ++i, p += step) {
            const float a = values[p >> 32], b = values[(p >> 32) + 1];
            // Drops the lowest bit of the fraction and scales by 2^-31. The shifted value fits a
            // signed 32-bit integer, and the mixer must lose the same bit for the results to
            // match.
            const float t = static_cast<float>(static_cast<uint32_t>(p) >> 1) * (1.0f / 2147483648.0f);
            const float s = a + t * (b - a);
            // Multiplies before dividing. Working out gain / 255 first could round differently and
            // break the exact comparison.
            expected[2 * i] += s * static_cast<float>(c.leftGain) / 255.0f;
            expected[2 * i + 1] += s * static_cast<float>(c.rightGain) / 255.0f;
        }
        mixVoices(out.data(), frames);
        // Compares the bytes, because == treats -0.0 and 0.0 as equal.
        for (int i = 0; i < 2 * frames; ++i)
            EXPECT_EQ(std::memcmp(&out[i], &expected[i], sizeof(float)), 0)
                << c.name << " value " << i << ": " << out[i] << " for " << expected[i];
    }
}

TEST(Mixer, Boundaries) {
    struct Case {
        const char* name;
        uint8_t mode;
        uint32_t loopStart, loopLength;
        double step, start;
        int32_t direction, frames;
        // Forward loops subtract the loop length: 148 + 3 = 151, less 50, is 101. Ping-pong
        // reflects to 2 x bound - 2^-32 - position, so 151 at the end 150 becomes 149 - 2^-32, and
        // 98 at the start 100 becomes 102 - 2^-32. The extra 2^-32 keeps a landing exactly on 150
        // inside the loop.
        double end;
        int32_t endDirection;
        // A stopped voice has a null sample and its position set back to 0, so its direction is
        // not compared.
        bool stopped;
    } cases[] = {
        {"forward loop from 148 at 3.0 continues at 101", LOOP_FORWARD, 100, 50, 3.0, 148, DIRECTION_FORWARD, 1, 101,
         DIRECTION_FORWARD, false},
        {"forward loop, many laps", LOOP_FORWARD, 100, 50, 7.0, 100, DIRECTION_FORWARD, 100, 100 + 700 % 50,
         DIRECTION_FORWARD, false},
        {"ping-pong landing on the end", LOOP_PINGPONG, 100, 50, 2.0, 148, DIRECTION_FORWARD, 1,
         149 + 4294967295.0 / 4294967296.0, DIRECTION_BACKWARD, false},
        {"ping-pong past the end", LOOP_PINGPONG, 100, 50, 3.0, 148, DIRECTION_FORWARD, 1, 149 - 1 / 4294967296.0,
         DIRECTION_BACKWARD, false},
        {"ping-pong backward past the start", LOOP_PINGPONG, 100, 50, 3.0, 101, DIRECTION_BACKWARD, 1,
         102 - 1 / 4294967296.0, DIRECTION_FORWARD, false},
        {"no loop stops at the end", LOOP_NONE, 0, 0, 1.0, 195, DIRECTION_FORWARD, 10, 0, DIRECTION_FORWARD, true},
    };
    for (const Case& c : cases) {
        TestSample s(ramp(200), c.mode, c.loopStart, c.loopLength);
        Voice& v = playing(&s.sample, c.step, c.start, c.direction);
        std::vector<float> out(2 * static_cast<size_t>(c.frames), 0.0f);
        mixVoices(out.data(), c.frames);
        EXPECT_EQ(v.sample == nullptr, c.stopped) << c.name;
        EXPECT_DOUBLE_EQ(position(v), c.end) << c.name;
        if (!c.stopped) {
            EXPECT_EQ(v.direction, c.endDirection) << c.name;
        }
    }
}

TEST(Mixer, PingPongPositionsStayInsideTheLoop) {
    TestSample s(ramp(64, 100), LOOP_PINGPONG, 10, 20);
    // A step of 1.37 meets the loop ends at ever different fractions. The 300 calls of 37 frames
    // cover about 15,200 sample frames, some 760 passes over the 20-frame loop.
    Voice& v = playing(&s.sample, 1.37, 12.0);
    for (int call = 0; call < 300; ++call) {
        float out[2 * 37] = {};
        mixVoices(out, 37);
        for (int i = 0; i < 37; ++i) {
            EXPECT_GE(out[2 * i], 1000.0f - 100.0f) << call;  // frames 10..29 hold 1000..2900
            EXPECT_LE(out[2 * i], 3000.0f) << call;
        }
        // A reflection at the start may leave the position 2^-32 of a frame, about 2.3e-10, before
        // frame 10; the tolerance allows for that.
        ASSERT_GE(position(v), 10.0 - 1e-9);
        ASSERT_LT(position(v), 30.0);
    }
}

TEST(Mixer, PingPongFromFrameZeroReadsFrameZeroBeforeIt) {
    // Moving backward onto frame 0 reflects to just before it; that frame reads frame 0.
    TestSample s({1000, 2000, 3000, 4000}, LOOP_PINGPONG, 0, 4);
    // After the first output the position is exactly 0, and its reflection is -2^-32. Taken as an
    // index, that would read the value before the data.
    Voice& v = playing(&s.sample, 1.0, 1.0, DIRECTION_BACKWARD);
    float out[2 * 3] = {};
    mixVoices(out, 3);
    EXPECT_FLOAT_EQ(out[0], 2000.0f);  // frame 1; the run ends on frame 0 and reflects
    EXPECT_FLOAT_EQ(out[2], 1000.0f);  // 2^-32 before frame 0: reads frame 0
    // The position is now 1 - 2^-32, so the result is a blend that lies almost entirely on frame
    // 1.
    EXPECT_NEAR(out[4], 2000.0f, 0.01f);
    EXPECT_EQ(v.direction, DIRECTION_FORWARD);
    EXPECT_NEAR(position(v), 2.0, 1e-6);
}

TEST(Mixer, RunsNeverStallJustBeforeAForwardLoopEnd) {
    // A position less than 256/2^32 of a frame before the loop end once made the
    // run length 0 and the mixer loop for ever.
    TestSample s(ramp(21), LOOP_FORWARD, 0, 21);
    Voice& v = playing(&s.sample, 0.01, 20.99);
    // Set directly, since the position passed to playing() is only a rough start and the test
    // needs an exact distance from the end at 21.
    v.positionInt = 20;
    v.positionFrac = 0xFFFFFF80;  // 128 / 2^32 before the end
    float out[2 * 10] = {};
    mixVoices(out, 10);
    // The first step of 0.01 crosses the end and wraps to the start, and ten steps cover only 0.1
    // frame. A position below 1 shows that the voice got past the boundary.
    EXPECT_LT(position(v), 1.0);
    EXPECT_EQ(v.sample, &s.sample);
}

TEST(Mixer, HangingModuleFromTheFieldPlays) {
    // Note C-0 with finetune 11 on a 21-frame forward loop at 125 BPM reached
    // such a position after 1,764 frames.
    XmModule m;
    m.speed = 6;
    m.patterns[0].rows = 4;
    XmSample s = squareSample(21, 1);
    s.finetune = 11;
    m.instruments.push_back(instrumentWith(s));
    m.cell(0, 0, 0) = {xmNote(0, 0), 1, 0, 0, 0};
    SongPtr song = startSong(m);
    ASSERT_TRUE(allocateBuffers());
    sharedPlayerState.nextRingBlock = 0;
    for (int block = 0; block < 20; ++block) fillBlock();
    // A looped sample does not run out, so the voice must still hold it. Reaching this line at all
    // is the main result.
    EXPECT_NE(blockFillerState.voices[0].sample, nullptr);
}

TEST(Mixer, ZeroPeriodGivesNoFrequencyAndTheVoiceStandsStill) {
    // B-7 with relative note +25 on the linear table works out to period 0.
    XmModule m;
    m.flags = 1;
    m.patterns[0].rows = 4;
    XmSample s = squareSample(64, 0);
    s.relativeNote = 25;
    m.instruments.push_back(instrumentWith(s));
    // B-7 is note 95 counted from 0, and the relative note makes it 120. The linear period is 7680
    // - 64 x 120 = 0.
    m.cell(0, 0, 0) = {xmNote(7, 11), 1, 0, 0, 0};
    SongPtr song = startSong(m);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].period, 0);
    Voice& v = *blockFillerState.channels[0].voice;
    // Period 0 is a case of its own: the step becomes 0, while a negative period is raised to the
    // 100 Hz minimum.
    EXPECT_EQ(v.stepInt, 0u);
    EXPECT_EQ(v.stepFrac, 0u);
    std::vector<float> out(2 * 500, 0.0f);
    mixVoices(out.data(), 500);
    EXPECT_EQ(v.sample, song->instruments[0].samples[0]);
    EXPECT_EQ(position(v), 0.0);
    // The voice stays on frame 0 and repeats its value. Frame 499 is well past the ramp, so the
    // full gain applies.
    EXPECT_FLOAT_EQ(out[2 * 499], 100.0f * 256 * v.leftGain / 255);
}

TEST(Mixer, StillVoiceOnItsBoundaryStops) {
    TestSample s(ramp(10), LOOP_NONE, 0, 0);
    // Position 10 is the end of the ten frames, and a step of 0 would never carry the voice across
    // it. The mixer must stop the voice here, as waiting for movement would not end.
    Voice& v = playing(&s.sample, 0.0, 10.0);
    float out[2 * 4] = {};
    mixVoices(out, 4);
    EXPECT_EQ(v.sample, nullptr);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(Mixer, EmptySampleStopsAtOnceWhileTheOldSoundFades) {
    XmModule m;
    // At speed 1 each tick plays a new row, so the second songTick reaches the note with the empty
    // instrument.
    m.speed = 1;
    m.patterns[0].rows = 4;
    m.instruments.push_back(instrumentWith(squareSample(64)));
    m.instruments.push_back(XmInstrument{});  // no samples
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    m.cell(0, 1, 0) = {xmNote(4, 0), 2, 0, 0, 0};
    SongPtr song = startSong(m);
    std::vector<float> out(2 * 1000, 0.0f);
    songTick(song.get());
    mixVoices(out.data(), 500);
    songTick(song.get());
    // Voice 32 is the partner of voice 0. The empty sample goes through the same swap as a real
    // one, which lets the old sound fade.
    EXPECT_EQ(blockFillerState.channels[0].voice, &blockFillerState.voices[32]);
    EXPECT_EQ(blockFillerState.voices[32].sample, &musicSetup.emptySample);
    // Cleared because mixVoices adds to the buffer; the checks below should see only the second
    // call.
    std::fill(out.begin(), out.end(), 0.0f);
    mixVoices(out.data(), 500);
    EXPECT_EQ(blockFillerState.voices[32].sample, nullptr);
    EXPECT_NE(blockFillerState.voices[0].sample, nullptr);  // still running, silent after its ramp
    // Frame 10 lies within the 128-frame fade and is still audible, while frame 200 lies after it
    // and must be exactly 0.
    EXPECT_NE(out[2 * 10], 0.0f);
    EXPECT_EQ(out[2 * 200], 0.0f);
    EXPECT_EQ(blockFillerState.voices[0].currentLeft, 0);
}

TEST(Pcm, RoundsToEvenAndClips) {
    const float in[] = {40000.0f, -40000.0f, 2.5f, 3.5f, -2.5f, 0.49f, -0.5f, 32767.4f, -32768.6f, 1.5f};
    const int16_t expected[] = {32767, -32768, 2, 4, -2, 0, 0, 32767, -32768, 2};
    int16_t out[10] = {};
    // The count is in stereo frames, so 5 converts all ten values. Halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    convertToPcm(out, in, 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], expected[i]) << in[i];
    int16_t untouched[2] = {7, 7};
    // A count of 0 or a null buffer on either side makes the call do nothing, so the marker value
    // 7 must remain.
    convertToPcm(untouched, in, 0);
    convertToPcm(nullptr, in, 1);
    convertToPcm(untouched, nullptr, 1);
    EXPECT_EQ(untouched[0], 7);
}
