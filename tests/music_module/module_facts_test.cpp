// The embedded module's format facts: header, the commands its patterns use,
// its samples' loop kinds and the envelopes of its instruments.
#include "assets/embedded.h"
#include "module_scan.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Scans the module anew on each call, so no test shares a result with another. Callers assert
// `valid` before anything else: scanModule returns early when the structure does not add up, and
// the vectors may then be shorter than the counts beside them.
ScannedModule shipped() {
    EmbeddedAsset music = assetMusic();
    return scanModule(music.data, music.size);
}

}  // namespace

TEST(MusicModule, HeaderFacts) {
    EmbeddedAsset music = assetMusic();
    ScannedModule m = shipped();
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.signature, "Extended Module: ");
    // The scan jumps from the signature straight to offset 58, so this byte is checked in the raw
    // data. It follows the 17-byte signature and the 20-byte module name: 17 + 20 = 37.
    EXPECT_EQ(music.data[37], 0x1A);
    EXPECT_EQ(m.version, 0x0104);
    // The size counts its own 4 bytes, eight 16-bit fields and the 256-byte order table: 4 + 16 +
    // 256 = 276.
    EXPECT_EQ(m.headerSize, 276u);
    EXPECT_EQ(m.channels, 8);
    EXPECT_EQ(m.flags, 0);  // Amiga frequency table
    EXPECT_EQ(m.speed, 3);
    EXPECT_EQ(m.bpm, 134);
    EXPECT_EQ(m.restart, 0);
    // `valid` only promises that the end lies within the data; equality also rules out extra
    // bytes.
    EXPECT_EQ(m.endOffset, music.size);  // nothing missing, nothing trailing
    for (int i = 0; i < m.songLength; ++i) EXPECT_LT(m.orders[i], m.patternCount) << "order " << i;
}

TEST(MusicModule, PatternsUseTheNamedCommands) {
    ScannedModule m = shipped();
    ASSERT_TRUE(m.valid);
    // Each predicate sees one cell. For effect E the high nibble of the parameter picks the
    // sub-command, so EC3 matches the note cut whatever its low nibble is.
    const struct {
        const char* name;
        std::function<bool(const ScannedCell&)> matches;
    } commands[] = {
        {"3xx tone portamento", [](const ScannedCell& c) { return c.effect == 0x3; }},
        {"9xx sample offset", [](const ScannedCell& c) { return c.effect == 0x9 && c.parameter; }},
        {"Bxx position jump", [](const ScannedCell& c) { return c.effect == 0xB; }},
        {"Cxx set volume", [](const ScannedCell& c) { return c.effect == 0xC; }},
        {"ECx note cut", [](const ScannedCell& c) { return c.effect == 0xE && c.parameter >> 4 == 0xC; }},
        {"EDx note delay", [](const ScannedCell& c) { return c.effect == 0xE && c.parameter >> 4 == 0xD; }},
        {"Fxx speed or tempo", [](const ScannedCell& c) { return c.effect == 0xF; }},
        {"volume column set-volume", [](const ScannedCell& c) { return c.volume >= 0x10 && c.volume <= 0x50; }},
        {"key-off note", [](const ScannedCell& c) { return c.note == 97; }},
    };
    for (const auto& command : commands) {
        bool found = false;
        // Goes through the order list, not the pattern list, so a command in a pattern that is
        // never ordered does not count.
        for (int i = 0; i < m.songLength && !found; ++i)
            for (const ScannedCell& cell : m.patterns[m.orders[i]])
                if (command.matches(cell)) found = true;
        EXPECT_TRUE(found) << command.name;
    }
}

TEST(MusicModule, SamplesAreEightBitWithAllThreeLoopKinds) {
    ScannedModule m = shipped();
    ASSERT_TRUE(m.valid);
    bool kinds[3] = {false, false, false};
    int withoutSamples = 0;
    for (const ScannedInstrument& ins : m.instruments) {
        EXPECT_LE(ins.sampleCount, 1);
        if (ins.sampleCount == 0) ++withoutSamples;
        for (const ScannedSample& s : ins.samples) {
            EXPECT_EQ(s.type & 0x10, 0) << "16-bit sample";
            // Two bits can also give 3, which has no slot in `kinds`; the assertion stops the test
            // before that index is used.
            int kind = s.type & 3;
            ASSERT_LT(kind, 3);
            if (kind != 0) {
                EXPECT_GT(s.loopLength, 0u);
                // A loop may end exactly at the sample's end, hence less-or-equal. Start, length
                // and size are all in bytes.
                EXPECT_LE(s.loopStart + s.loopLength, s.length);
            }
            kinds[kind] = true;
        }
    }
    EXPECT_TRUE(kinds[0]) << "no sample without a loop";
    EXPECT_TRUE(kinds[1]) << "no forward loop";
    EXPECT_TRUE(kinds[2]) << "no ping-pong loop";
    EXPECT_GT(withoutSamples, 0);
}

TEST(MusicModule, OneInstrumentHasASustainedVolumeAndALoopedPanningEnvelope) {
    ScannedModule m = shipped();
    ASSERT_TRUE(m.valid);
    bool found = false;
    for (const ScannedInstrument& ins : m.instruments) {
        // Mask 3 asks for on plus sustain, mask 5 for on plus loop: a type of 7 passes both, 1
        // passes neither. Sustain and loop positions are point indices, so they must stay below
        // the point count.
        bool sustained = (ins.volumeType & 3) == 3 && ins.volumeSustain < ins.volumePoints;
        bool looped = (ins.panningType & 5) == 5 && ins.panningLoopStart < ins.panningLoopEnd &&
                      ins.panningLoopEnd < ins.panningPoints;
        // Both envelopes must belong to the same instrument; two instruments with one each would
        // not do.
        if (sustained && looped) found = true;
    }
    EXPECT_TRUE(found);
}
