// Row ticks: tempo, the order and row advance, row effects, notes and periods.
#include "tests/music/music_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A module of `patterns` patterns of `rows` rows each, `channels` channels, one
// sounding instrument.
XmModule module(int patterns, int rows, int channels = 1) {
    XmModule m;
    m.channels = channels;
    // At speed 1 every tick is a row tick, so a count of ticks is also a count of rows unless a
    // test sets another speed.
    m.speed = 1;
    m.patterns.assign(static_cast<size_t>(patterns), XmPattern{});
    m.orders.clear();
    for (int p = 0; p < patterns; ++p) {
        m.patterns[p].rows = rows;
        // Order p names pattern p, so an order position in the expected lists is also a pattern
        // number.
        m.orders.push_back(static_cast<uint8_t>(p));
    }
    m.instruments.push_back(instrumentWith(squareSample(64)));
    return m;
}

// (orderPosition, row) of every row tick in the next `count` ticks.
std::vector<std::pair<int, int>> rowsPlayed(Song* song, int count) {
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < count; ++i) {
        // The tick is sampled before songTick because the call moves it on; the position is read
        // afterwards because the row tick itself advances to the row it plays. cellRow is used
        // instead of row, which a pattern loop in that same row may already have set to one before
        // its target.
        const bool rowTick = song->tick == 0;
        songTick(song);
        if (rowTick) rows.push_back({song->orderPosition, song->cellRow});
    }
    return rows;
}

using Rows = std::vector<std::pair<int, int>>;

}  // namespace

// The count is 2.5 * rate / bpm truncated, not rounded: 110250 / 134 = 822.76 gives 822. It
// depends on the output rate, so the rate must be set before setBpm.
TEST(Tempo, FramesPerTick) {
    Song song = {};
    const struct {
        int32_t rate, bpm, frames;
    } cases[] = {
        {44100, 125, 882}, {44100, 134, 822}, {44100, 32, 3445}, {44100, 255, 432}, {22050, 125, 441},
    };
    for (auto c : cases) {
        setOutputRate(c.rate);
        setBpm(&song, c.bpm);
        EXPECT_EQ(song.framesPerTick, c.frames) << c.rate << " " << c.bpm;
        EXPECT_EQ(song.bpm, c.bpm);
    }
    setOutputRate(44100);
    for (int bpm = 1; bpm <= 255; ++bpm) {
        setBpm(&song, bpm);
        EXPECT_EQ(song.framesPerTick, 2 * 44100 * 5 / (4 * bpm)) << bpm;  // floor(2.5 * rate / bpm)
    }
    // Here 20000 / 32767 would truncate to 0, so the count is held at a minimum of 1. The rate is
    // global and remains 8000 after this test; startSong sets its own.
    setOutputRate(8000);
    setBpm(&song, 32767);  // fewer than one frame: time still advances
    EXPECT_EQ(song.framesPerTick, 1);
}

// An octave halves the period (note 48 gives 1712, note 60 gives 856) and a positive finetune
// shortens it. The edge cases are note 0 with a negative finetune, which still gets a longer
// period though no lower note exists, and note 255, which gives 0.
TEST(Periods, AmigaTable) {
    const struct {
        int32_t note, finetune, period;
    } cases[] = {
        // clang-format off
        {48, 0, 1712}, {60, 0, 856},   {0, 0, 27392},    {48, 127, 1616}, {48, -128, 1813},
        {48, 16, 1700}, {48, -16, 1724}, {0, -50, 27992}, {95, 0, 113},    {255, 0, 0},
        // clang-format on
    };
    for (auto c : cases) EXPECT_EQ(amigaPeriod(c.note, c.finetune), c.period) << c.note << " " << c.finetune;
}

// The expected values follow 7680 - 64 * note - finetune / 2, with the relative note added to 48
// first. The division truncates toward zero, so finetune -1 changes nothing, -2 gives 4609 and 127
// takes off 63 to give 4545.
TEST(Periods, LinearTableTruncatesTheFinetune) {
    const struct {
        int8_t finetune;
        int8_t relative;
        int32_t period;
    } cases[] = {
        {0, 0, 4608}, {-1, 0, 4608}, {-2, 0, 4609}, {127, 0, 4545}, {0, 12, 3840}, {0, -48, 7680},
    };
    for (auto c : cases) {
        XmModule m = module(1, 1);
        // Flag 1 selects linear periods; without it the same C-4 has the Amiga period 1712.
        m.flags = 1;
        XmSample s = squareSample(64);
        s.finetune = c.finetune;
        s.relativeNote = c.relative;
        m.instruments[0] = instrumentWith(s);
        m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
        SongPtr song = startSong(m);
        songTick(song.get());
        EXPECT_EQ(blockFillerState.channels[0].notePeriod, c.period) << int(c.finetune) << " " << int(c.relative);
        EXPECT_EQ(blockFillerState.channels[0].period, c.period);
    }
}

// The first lap takes 3 x 2 = 6 rows. The remaining four start at order 1, so order 0 is heard
// only once.
TEST(RowAdvance, FirstTickPlaysRowZeroAndTheSongWrapsToTheRestart) {
    XmModule m = module(3, 2);
    m.restart = 1;
    SongPtr song = startSong(m);
    EXPECT_EQ(rowsPlayed(song.get(), 10),
              (Rows{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

// D reads its parameter as two decimal digits, so 0x1F is 1 * 10 + 15 = 25. 0x64 is row 64, past
// the last row 63, and falls back to row 0.
TEST(RowAdvance, BreaksAndJumps) {
    struct Case {
        const char* name;
        int order, row;
        XmCell effect;
        Rows expected;
    } cases[] = {
        {"D1F continues at row 25", 0, 0, {0, 0, 0, 0xD, 0x1F}, {{0, 0}, {1, 25}, {1, 26}}},
        {"D64 continues at row 0", 0, 0, {0, 0, 0, 0xD, 0x64}, {{0, 0}, {1, 0}, {1, 1}}},
        {"D in the last order continues at order 0", 2, 0, {0, 0, 0, 0xD, 0x02}, {{0, 0}}},
        {"B beyond the song length continues at order 0", 0, 0, {0, 0, 0, 0xB, 7}, {{0, 0}, {0, 0}, {0, 0}}},
        {"B02", 0, 1, {0, 0, 0, 0xB, 2}, {{0, 0}, {0, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        XmModule m = module(3, 64);
        // With the restart at 1, a jump that falls back to order 0 cannot be mistaken for one that
        // goes to the restart order.
        m.restart = 1;
        m.cell(c.order, c.row, 0) = c.effect;
        SongPtr song = startSong(m);
        if (c.order == 2) {  // reach order 2 through B02 first
            XmModule n = m;
            n.cell(0, 0, 0) = {0, 0, 0, 0xB, 2};
            // The new song is set up before the assignment stops and frees the old one, so the
            // deleter must leave the new song's replay state intact.
            song = startSong(n);
            rowsPlayed(song.get(), 1);
            EXPECT_EQ(rowsPlayed(song.get(), 2), (Rows{{2, 0}, {0, 2}})) << c.name;
            continue;
        }
        EXPECT_EQ(rowsPlayed(song.get(), static_cast<int>(c.expected.size())), c.expected) << c.name;
    }
}

// Channels are handled in ascending order and share one pending jump. B sets both order and row 0,
// while D after it replaces only the row; in the other order B overwrites D's row 5 with 0.
TEST(RowAdvance, DAfterBKeepsBsOrderAndBAfterDResetsTheRow) {
    XmModule m = module(4, 64, 2);
    m.cell(0, 0, 0) = {0, 0, 0, 0xB, 3};
    m.cell(0, 0, 1) = {0, 0, 0, 0xD, 0x05};
    SongPtr song = startSong(m);
    EXPECT_EQ(rowsPlayed(song.get(), 2), (Rows{{0, 0}, {3, 5}}));
    XmModule n = module(4, 64, 2);
    n.cell(0, 0, 0) = {0, 0, 0, 0xD, 0x05};
    n.cell(0, 0, 1) = {0, 0, 0, 0xB, 3};
    song = startSong(n);
    EXPECT_EQ(rowsPlayed(song.get(), 2), (Rows{{0, 0}, {3, 0}}));
}

// E60 marks row 4 as the loop start and E62 jumps back twice, which makes three passes: 4 rows
// before, 3 x 3 in the loop and 1 after are the 14 ticks played.
TEST(RowAdvance, PatternLoopPlaysTheRowsThreeTimes) {
    XmModule m = module(1, 8);
    m.cell(0, 4, 0) = {0, 0, 0, 0xE, 0x60};
    m.cell(0, 6, 0) = {0, 0, 0, 0xE, 0x62};
    SongPtr song = startSong(m);
    Rows rows = rowsPlayed(song.get(), 14);
    std::vector<int> played;
    for (auto r : rows) played.push_back(r.second);
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7}));
}

TEST(RowAdvance, PatternLoopTicksReadTheirOwnRow) {
    // Channel 0 loops back to row 0 at row 1; channel 1 on that row holds a note
    // and a volume slide whose other ticks must read row 1, not row -1 or row 0.
    XmModule m = module(1, 4, 2);
    m.speed = 3;
    // No E60 precedes this, so the loop starts at row 0. The jump stores one row less, -1, because
    // the next row tick adds one before it plays.
    m.cell(0, 1, 0) = {0, 0, 0, 0xE, 0x61};
    m.cell(0, 1, 1) = {xmNote(4, 0), 1, 0, 0xA, 0x04};
    SongPtr song = startSong(m);
    ticks(song.get(), 3);  // row 0
    songTick(song.get());  // row tick of row 1: the jump sets row to -1
    EXPECT_EQ(song->row, -1);
    EXPECT_EQ(song->cellRow, 1);
    EXPECT_EQ(blockFillerState.channels[1].volume, 64);
    // A04 takes 4 off on each tick other than the row tick: 64 - 2 * 4 = 56.
    ticks(song.get(), 2);  // the slide runs on both other ticks
    EXPECT_EQ(blockFillerState.channels[1].volume, 56);
    songTick(song.get());  // back to row 0
    EXPECT_EQ(song->cellRow, 0);
}

TEST(RowAdvance, PatternLoopLaterChannelReadsTheSameRow) {
    XmModule m = module(1, 4, 2);
    m.cell(0, 2, 0) = {0, 0, 0, 0xE, 0x00};
    m.cell(0, 3, 0) = {0, 0, 0, 0xE, 0x61};
    m.cell(0, 3, 1) = {0, 0, 0, 0xC, 0x21};
    m.cell(0, 1, 1) = {0, 0, 0, 0xC, 0x11};
    SongPtr song = startSong(m);
    // Four ticks play rows 0 to 3, so C11 sets the volume at row 1 and C21 must replace it at row
    // 3.
    ticks(song.get(), 4);
    EXPECT_EQ(blockFillerState.channels[1].volume, 0x21);  // row 3's cell, although row moved to 1 in the same row
}

TEST(RowAdvance, PatternDelayAndSpeed) {
    XmModule m = module(1, 8);
    m.speed = 3;
    m.cell(0, 0, 0) = {0, 0, 0, 0xE, 0xE2};
    SongPtr song = startSong(m);
    int rowTicks = 0, t = 0;
    // The pass that meets the second row tick does not play it but still increments t, hence t - 1
    // below. The limit of 40 ends the loop if no second row tick comes.
    for (; t < 40 && rowTicks < 2; ++t) {
        if (song->tick == 0) ++rowTicks;
        if (rowTicks < 2) songTick(song.get());
    }
    EXPECT_EQ(t - 1, 9);  // row 0 lasted (2 + 1) x 3 ticks

    const struct {
        uint8_t parameter;
        int speed, bpm, frames;
    } cases[] = {{0x00, 0, 125, 882}, {0x1F, 31, 125, 882}, {0x20, 6, 32, 3445}};
    // F sets the speed for parameters below 0x20 and the tempo from 0x20 on, leaving the other
    // value as it was.
    for (auto c : cases) {
        XmModule n = module(1, 8);
        n.speed = 6;
        n.cell(0, 0, 0) = {0, 0, 0, 0xF, c.parameter};
        song = startSong(n);
        songTick(song.get());
        EXPECT_EQ(song->speed, c.speed);
        EXPECT_EQ(song->bpm, c.bpm);
        EXPECT_EQ(song->framesPerTick, c.frames);  // the new tempo applies to this tick already
    }
    // F00: every tick is a row tick.
    XmModule n = module(1, 8);
    n.cell(0, 0, 0) = {0, 0, 0, 0xF, 0};
    song = startSong(n);
    EXPECT_EQ(rowsPlayed(song.get(), 3), (Rows{{0, 0}, {0, 1}, {0, 2}}));
}

TEST(Notes, ToneportamentoKeepsTheNoteAndResetsVolumeFromTheCurrentSample) {
    XmModule m = module(1, 4);
    XmSample quiet = squareSample(64);
    quiet.volume = 20;
    quiet.panning = 40;
    m.instruments.push_back(instrumentWith(quiet));
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    // Volume column 0x30 sets 0x30 - 0x10 = 0x20, which moves the volume off 64 so that the reset
    // in row 2 can be seen.
    m.cell(0, 1, 0) = {0, 0, 0x30, 0, 0};
    m.cell(0, 2, 0) = {xmNote(5, 0), 2, 0, 3, 0x10};
    SongPtr song = startSong(m);
    ticks(song.get(), 2);
    EXPECT_EQ(blockFillerState.channels[0].volume, 0x20);
    // This row tick only stores C-5's period as the target; the period itself has not moved yet.
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].note, 48);  // C-4, not C-5
    EXPECT_EQ(blockFillerState.channels[0].instrumentIndex, 0);
    EXPECT_EQ(blockFillerState.channels[0].period, 1712);
    EXPECT_EQ(blockFillerState.channels[0].tonePortaTarget, 856);
    EXPECT_EQ(blockFillerState.channels[0].volume, 64);  // instrument 1's sample, not instrument 2's
    EXPECT_EQ(blockFillerState.channels[0].panning, 128);
}

TEST(Notes, KeyOffWithoutEnvelopeCutsTheNote) {
    XmModule m = module(1, 4);
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    m.cell(0, 1, 0) = {keyOffNote, 0, 0, 0, 0};
    SongPtr song = startSong(m);
    songTick(song.get());
    // The voice has its own volume scale, on which this channel's full volume of 64 becomes 127.
    EXPECT_EQ(blockFillerState.channels[0].voice->volume, 127);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].keyOff, 1);
    EXPECT_EQ(blockFillerState.channels[0].volumeEnvelope.output, 0);
    EXPECT_EQ(blockFillerState.channels[0].voice->volume, 0);
}

TEST(Notes, ChannelSilentUntilAnInstrumentArrives) {
    XmModule m = module(1, 4);
    m.cell(0, 0, 0) = {xmNote(4, 0), 0, 0, 0, 0};
    SongPtr song = startSong(m);
    songTick(song.get());
    EXPECT_EQ(blockFillerState.channels[0].voice->volume, 0);
    // A sample is assigned all the same, so the silence comes from the volume and not from an idle
    // voice.
    EXPECT_NE(blockFillerState.channels[0].voice->sample, nullptr);
}

TEST(Notes, NotesOutsideTheKeyboardSelectTheEmptySample) {
    for (uint8_t note : {uint8_t(98), uint8_t(150), uint8_t(254)}) {
        XmModule m = module(1, 4);
        m.cell(0, 0, 0) = {note, 1, 0, 0, 0};
        SongPtr song = startSong(m);
        songTick(song.get());
        EXPECT_EQ(blockFillerState.channels[0].voice->sample, &musicSetup.emptySample) << int(note);
        // Room for 32 frames of two channels.
        float out[64] = {};
        mixVoices(out, 32);  // stops at once, reading nothing
        EXPECT_EQ(blockFillerState.channels[0].voice->sample, nullptr);
    }
}

TEST(RowAdvance, RestartBeyondTheSongPlaysEmptyRows) {
    XmModule m = module(1, 2);
    m.restart = 200;  // order 200 names pattern 0... and 255 never allocated
    m.orders.resize(1);
    SongPtr song = startSong(m);
    // The module has a single pattern, so 77 names one that was never loaded; the replay treats it
    // as 64 empty rows.
    song->orderTable[200] = 77;
    Rows rows = rowsPlayed(song.get(), 70);
    // Ticks 0 and 1 play the only real order, so order 200 fills entries 2 to 65.
    EXPECT_EQ(rows[2], (std::pair<int, int>{200, 0}));
    EXPECT_EQ(rows[65], (std::pair<int, int>{200, 63}));
    EXPECT_EQ(rows[66], (std::pair<int, int>{200, 0}));  // 64 empty rows, then the restart again
}
