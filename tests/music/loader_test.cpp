// The loader: the file's quirks, sample conversion, the memory file, and
// malformed modules that must fail cleanly or load safely.
#include "tests/music/music_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds small modules with XmModule, loads their bytes through loadBytes, and compares the song's
// records with values worked out by hand. Override fields such as lengthBytes, declaredSamples and
// channelsOverride let a header disagree with the data behind it, which is how the malformed cases
// are made. A refused module gives an empty SongPtr and leaves its reason in lastLoadError. The
// last two tests call the memory file and the callback registration directly; both are global
// state that later loads share, so those tests put it back in a usable condition.
XmModule oneChannel() {
    XmModule m;
    m.patterns[0].rows = 4;
    return m;
}

}  // namespace

TEST(Loader, HeaderFields) {
    XmModule m;
    m.channels = 3;
    m.flags = 1;
    m.speed = 3;
    m.bpm = 134;
    m.restart = 1;
    // The song length is the number of orders, so it must load as 3. The module sets neither a
    // global volume nor a tick routine; the 64 and songTick expected below are the loader's own
    // starting values.
    m.orders = {0, 0, 0};
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->channelCount, 3);
    EXPECT_EQ(song->flags, 1);
    EXPECT_EQ(song->defaultSpeed, 3);
    EXPECT_EQ(song->defaultBpm, 134);
    EXPECT_EQ(song->songLength, 3);
    EXPECT_EQ(song->restartPosition, 1);
    EXPECT_EQ(song->defaultGlobalVolume, 64);
    EXPECT_EQ(song->tickRoutine, &songTick);
}

// A first byte with its top bit set is a mask of the fields that follow: 0x83 is 0x80 + 1 + 2, so
// a note and an instrument come next. Without that bit the byte is itself the note, and four more
// bytes always complete the cell. Misreading one cell would shift those after it.
TEST(Loader, CellQuirks) {
    XmModule m = oneChannel();
    m.channels = 2;
    // Row 0: packed 0x80 (empty); unpacked note byte 0 with four more bytes.
    // Row 1: note 97 (key off) and instrument 129; an unpacked full cell.
    m.patterns[0].raw = {0x80, 0x00, 5,   0x20, 0x0C, 0x30,  //
                         0x83, 97,   129, 49,   3,    0x40, 0x0F, 0x22};
    // Two rows match the raw bytes, four cells for two channels, and make row 2 the first one
    // outside the pattern.
    m.patterns[0].rows = 2;
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    auto cell = [&](int row, int ch) { return cellAt(song.get(), 0, row, ch); };
    EXPECT_EQ(cell(0, 0).note, 0);
    EXPECT_EQ(cell(0, 0).instrument, 0);
    EXPECT_EQ(cell(0, 1).note, 0);
    EXPECT_EQ(cell(0, 1).instrument, 5);
    EXPECT_EQ(cell(0, 1).volume, 0x20);
    EXPECT_EQ(cell(0, 1).effect, 0x0C);
    EXPECT_EQ(cell(0, 1).parameter, 0x30);
    // Key off is written as 97 in the file but held as 255 in the song; the out-of-range
    // instrument 129 becomes 0, the same as no instrument.
    EXPECT_EQ(cell(1, 0).note, 255);
    EXPECT_EQ(cell(1, 0).instrument, 0);
    EXPECT_EQ(cell(1, 1).note, 49);
    EXPECT_EQ(cell(1, 1).instrument, 3);
    EXPECT_EQ(cell(1, 1).parameter, 0x22);
    // Outside the pattern every cell is empty.
    EXPECT_EQ(cell(2, 0).note, 0);
    EXPECT_EQ(cell(-1, 1).instrument, 0);
}

// The highest pattern number in the orders decides how many patterns exist: order entry 3 gives
// four, numbered 0 to 3. Pattern 0 keeps its declared 16 rows although it has no cell data, while
// 1 to 3, absent from the file, get 64 empty rows.
TEST(Loader, EmptyAndMissingPatterns) {
    XmModule m = oneChannel();
    m.patterns[0].writeEmpty = true;
    m.patterns[0].rows = 16;
    m.orders = {0, 3};  // pattern 3 lies beyond the file's one pattern
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->usedPatterns, 4);
    EXPECT_EQ(song->allocatedPatterns, 4);
    EXPECT_EQ(song->patterns[0].rowCount, 16);
    EXPECT_EQ(cellAt(song.get(), 0, 5, 0).note, 0);
    for (int p = 1; p < 4; ++p) EXPECT_EQ(song->patterns[p].rowCount, 64) << p;
    EXPECT_EQ(rowCountAt(song.get(), 1), 64);
    EXPECT_EQ(rowCountAt(song.get(), 300), 64);  // beyond the order table: never allocated
}

// Without a usable loop, the loaded loop covers the whole sample from 0, whatever start and length
// were written. Lengths in the file are bytes and are halved for 16-bit data, so 20 bytes become
// 10 frames and an odd 7 become 3.
TEST(Loader, SampleHeaders) {
    struct Case {
        const char* name;
        uint8_t type;
        bool sixteen;
        int64_t lengthBytes;
        uint32_t loopStart, loopLength;  // frames as written
        uint8_t mode;
        uint32_t length, start, loop;  // as loaded
    } cases[] = {
        {"no loop", 0, false, 10, 2, 4, LOOP_NONE, 10, 0, 10},
        {"forward", 1, false, 10, 2, 4, LOOP_FORWARD, 10, 2, 4},
        {"ping-pong", 2, false, 10, 2, 4, LOOP_PINGPONG, 10, 2, 4},
        {"both loop bits are ping-pong", 3, false, 10, 2, 4, LOOP_PINGPONG, 10, 2, 4},
        {"loop bits with loop length 0", 1, false, 10, 2, 0, LOOP_NONE, 10, 0, 10},
        {"16-bit, 7 bytes is 3 frames", 0, true, 7, 0, 0, LOOP_NONE, 3, 0, 3},
        {"16-bit forward", 1, true, 20, 2, 6, LOOP_FORWARD, 10, 2, 6},
    };
    for (const Case& c : cases) {
        XmModule m = oneChannel();
        XmSample s;
        s.sixteenBit = c.sixteen;
        s.values.assign(static_cast<size_t>(c.sixteen ? 10 : 10), 1);
        // Sets the declared length apart from the number of values, which is how the 7-byte case
        // gets its odd size.
        s.lengthBytes = c.lengthBytes;
        s.loopType = c.type;
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        m.instruments.push_back(instrumentWith(s));
        SongPtr song = loadBytes(m.build());
        ASSERT_TRUE(song) << c.name;
        const Sample* loaded = song->instruments[0].samples[0];
        EXPECT_EQ(loaded->loopMode, c.mode) << c.name;
        EXPECT_EQ(loaded->length, c.length) << c.name;
        EXPECT_EQ(loaded->loopStart, c.start) << c.name;
        EXPECT_EQ(loaded->loopLength, c.loop) << c.name;
        // 8-bit samples are widened on loading, so the song holds 16-bit data in either case.
        EXPECT_EQ(loaded->bits, 16) << c.name;
    }
}

// The odd byte is dropped from the read as well as from the frame count: 7 declared bytes give 3
// frames, 6 bytes are consumed, and the next sample starts right after them. Skipping the full 7
// would step over the only byte of b.
TEST(Loader, SixteenBitSevenBytesReadsSixAndTheNextSampleFollows) {
    XmModule m = oneChannel();
    XmInstrument ins;
    XmSample a;
    a.sixteenBit = true;
    a.values = {1000, 2000, 3000};  // 6 bytes, declared as 7
    a.lengthBytes = 7;
    XmSample b;
    b.values = {5};
    ins.samples = {a, b};
    ins.noteToSample[0] = 1;
    m.instruments.push_back(ins);
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    const Sample* first = song->instruments[0].samples[0];
    const Sample* second = song->instruments[0].samples[1];
    EXPECT_EQ(first->data[0], 1000);
    EXPECT_EQ(first->data[2], 3000);
    // The 8-bit value 5 is scaled by 256 to fill the 16-bit range, giving 1280.
    EXPECT_EQ(second->data[0], 5 * 256);
}

// Deltas add up in 8 bits and wrap: from -128 to 127 the step of 255 is stored as -1, and -129
// wraps back to 127, which scales to 32512. The guard may overwrite a real frame: with a loop of
// frames 1 and 2, index 3 loses its 1024 and holds 512 (forward) or 768 (ping-pong).
TEST(Loader, DeltaDecodingAndLoopGuard) {
    // The guard value after the loop's last frame is what interpolation reads
    // there: the loop start (forward), the last loop frame (ping-pong), 0 (none).
    struct Case {
        uint8_t type;
        std::vector<int> values;
        uint32_t loopStart, loopLength;
        std::vector<int16_t> expected;  // data[0 .. length]
    } cases[] = {
        {0, {1, 2, 3}, 0, 0, {256, 512, 768, 0}},  // stored as the deltas 1, 1, 1
        {0, {-128, 127}, 0, 0, {-32768, 32512, 0}},
        {1, {1, 2, 3, 4}, 1, 2, {256, 512, 768, 512, 0}},
        {2, {1, 2, 3, 4}, 1, 2, {256, 512, 768, 768, 0}},
        {1, {1, 2, 3, 4}, 0, 4, {256, 512, 768, 1024, 256}},
        {2, {1, 2, 3, 4}, 0, 4, {256, 512, 768, 1024, 1024}},
    };
    for (const Case& c : cases) {
        XmModule m = oneChannel();
        XmSample s;
        s.values = c.values;
        s.loopType = c.type;
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        m.instruments.push_back(instrumentWith(s));
        SongPtr song = loadBytes(m.build());
        ASSERT_TRUE(song);
        const Sample* loaded = song->instruments[0].samples[0];
        // The expected list is one longer than the sample, since the data has an extra entry at
        // index length. It holds the guard when the loop runs to the sample's end, and 0
        // otherwise.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(loaded->data[i], c.expected[i]) << "type " << int(c.type) << " index " << i;
    }
}

// The file interleaves the two envelopes' counts, indices and types; every byte
// has a value of its own here, so a byte read into the other envelope shows.
TEST(Loader, EnvelopeShapesTakeTheirOwnBytes) {
    XmModule m = oneChannel();
    XmInstrument ins = instrumentWith(squareSample(16));
    ins.volume.points = {{0, 64}, {3, 50}, {7, 20}};
    ins.volume.sustain = 1;
    ins.volume.loopStart = 2;
    ins.volume.loopEnd = 3;
    ins.volume.type = ENV_ON | ENV_LOOP;
    ins.panning.points = {{0, 10}, {5, 20}, {9, 30}, {12, 40}, {20, 50}};
    ins.panning.sustain = 4;
    // Loop points 5 and 6 lie past the last of the five points, numbered 0 to 4, and still load as
    // written: the loader does not check these indices against the point count.
    ins.panning.loopStart = 5;
    ins.panning.loopEnd = 6;
    ins.panning.type = ENV_ON | ENV_SUSTAIN;
    m.instruments.push_back(ins);
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    const EnvelopeShape& volume = song->instruments[0].volumeEnvelope;
    const EnvelopeShape& panning = song->instruments[0].panningEnvelope;
    EXPECT_EQ(volume.pointCount, 3);
    EXPECT_EQ(volume.sustain, 1);
    EXPECT_EQ(volume.loopStart, 2);
    EXPECT_EQ(volume.loopEnd, 3);
    EXPECT_EQ(volume.flags, ENV_ON | ENV_LOOP);
    EXPECT_EQ(volume.points[2].tick, 7);
    EXPECT_EQ(volume.points[2].value, 20);
    EXPECT_EQ(panning.pointCount, 5);
    EXPECT_EQ(panning.sustain, 4);
    EXPECT_EQ(panning.loopStart, 5);
    EXPECT_EQ(panning.loopEnd, 6);
    EXPECT_EQ(panning.flags, ENV_ON | ENV_SUSTAIN);
    EXPECT_EQ(panning.points[4].tick, 20);
    EXPECT_EQ(panning.points[4].value, 50);
}

TEST(Loader, InstrumentFields) {
    XmModule m = oneChannel();
    XmInstrument ins = instrumentWith(squareSample(16));
    ins.volume.points = {{0, 64}, {10, 0}};
    ins.volume.type = ENV_ON | ENV_SUSTAIN;
    ins.volume.sustain = 1;
    ins.panning.points = {{0, 32}};  // one point: switched off
    ins.panning.type = ENV_ON;
    // Twice 0x9000 is 0x12000, which 16 bits cut to 0x2000.
    ins.fadeout = 0x9000;  // doubled in 16 bits
    ins.vibratoType = 2;
    ins.vibratoDepth = 8;
    // The note map is loaded as written, even an entry of 17 in an instrument with one sample, so
    // a reader of the map cannot take its entries for valid sample numbers.
    ins.noteToSample[5] = 17;
    m.instruments.push_back(ins);
    m.instruments.push_back(XmInstrument{});  // no samples
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    const Instrument& a = song->instruments[0];
    EXPECT_EQ(a.sampleCount, 1);
    EXPECT_EQ(a.volumeEnvelope.flags, ENV_ON | ENV_SUSTAIN);
    EXPECT_EQ(a.panningEnvelope.flags, 0);
    EXPECT_EQ(a.fadeout, 0x2000);
    EXPECT_EQ(a.volumeEnvelope.points[1].tick, 10);
    EXPECT_EQ(a.vibratoType, 2);
    EXPECT_EQ(a.noteToSample[5], 17);
    // Unused slots point to one shared empty sample rather than null, so a slot can be followed
    // without a null check. An instrument with no samples has it in all 16.
    for (int s = 1; s < 16; ++s) EXPECT_EQ(a.samples[s], &musicSetup.emptySample);
    const Instrument& b = song->instruments[1];
    EXPECT_EQ(b.sampleCount, 0);
    for (int s = 0; s < 16; ++s) EXPECT_EQ(b.samples[s], &musicSetup.emptySample);
}

TEST(Loader, RejectsModulesThatCannotPlay) {
    struct Case {
        const char* name;
        // A case either patches the built bytes in place or changes the module and builds the
        // bytes again. Lambdas that capture nothing convert to this plain function pointer.
        void (*change)(XmModule&, std::vector<uint8_t>&);
        const char* reason;  // lastLoadError's words
    } cases[] = {
        {"wrong signature", [](XmModule&, std::vector<uint8_t>& b) { b[9] = 'X'; },
         "not an XM module (wrong signature)"},
        {"17 samples",
         [](XmModule& m, std::vector<uint8_t>& b) {
             m.instruments.push_back(instrumentWith(squareSample(4)));
             // Only the declared count rises to 17; one sample is really there, so the refusal
             // comes from the count itself.
             m.instruments[0].declaredSamples = 17;
             b = m.build();
         },
         "an instrument with more than 16 samples"},
        // clang-format off
        {"0 channels", [](XmModule& m, std::vector<uint8_t>& b) { m.channelsOverride = 0; b = m.build(); },
         "channel count not within 1..32"},
        {"33 channels", [](XmModule& m, std::vector<uint8_t>& b) { m.channelsOverride = 33; b = m.build(); },
         "channel count not within 1..32"},
        {"song length 257", [](XmModule& m, std::vector<uint8_t>& b) { m.songLengthOverride = 257; b = m.build(); },
         "song length above 256"},
        {"tempo 0", [](XmModule& m, std::vector<uint8_t>& b) { m.bpm = 0; b = m.build(); },
         "default tempo of 0 or below"},
        {"tempo below 0", [](XmModule& m, std::vector<uint8_t>& b) { m.bpm = 0x8000; b = m.build(); },
         "default tempo of 0 or below"},
        {"header cut before the order table ends", [](XmModule&, std::vector<uint8_t>& b) { b.resize(300); },
         "header cut short before the end of the order table"},
        {"one byte", [](XmModule&, std::vector<uint8_t>& b) { b.resize(1); },
         "header cut short before the end of the order table"},
        {"empty file", [](XmModule&, std::vector<uint8_t>& b) { b.clear(); }, "empty file"},
        // clang-format on
    };
    for (const Case& c : cases) {
        XmModule m = oneChannel();
        std::vector<uint8_t> bytes = m.build();
        c.change(m, bytes);
        EXPECT_FALSE(loadBytes(bytes)) << c.name;
        EXPECT_STREQ(lastLoadError(), c.reason) << c.name;
    }
    // The limits themselves load.
    XmModule m = oneChannel();
    m.channelsOverride = 32;
    m.songLengthOverride = 256;
    // The tempo is read as a signed 16-bit number: 0x7FFF is the largest positive value, while
    // 0x8000 in the table above is -32768 and is refused.
    m.bpm = 0x7FFF;
    EXPECT_TRUE(loadBytes(m.build()));
}

TEST(Loader, CutShortDataReadsAsEmptyOrSilent) {
    XmModule m = oneChannel();
    m.channels = 2;
    m.patterns[0].rows = 64;
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    m.cell(0, 63, 1) = {xmNote(4, 0), 1, 0, 0, 0};
    m.instruments.push_back(instrumentWith(squareSample(1000)));
    const std::vector<uint8_t> whole = m.build();
    // Every prefix from the end of the order table on loads, and nothing reads past it.
    for (size_t size = 336; size <= whole.size(); size += 7) {
        // A separate copy of exactly size bytes, so that a read past the cut leaves the allocation
        // and a memory checker can report it, instead of finding the rest of the whole module
        // there.
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(size));
        SongPtr song = loadBytes(bytes);
        ASSERT_TRUE(song) << size;
        ASSERT_EQ(song->allocatedPatterns, 1);
        // A short prefix may end before the instrument or its sample header, which leaves no
        // sample to examine.
        if (song->instrumentCount > 0 && song->instruments[0].sampleCount > 0) {
            const Sample* s = song->instruments[0].samples[0];
            // Widened to 64 bits so that a huge start and length cannot wrap around to a small sum
            // and pass.
            EXPECT_LE(static_cast<uint64_t>(s->loopStart) + s->loopLength, s->length) << size;
            EXPECT_EQ(s->data == nullptr, s->length == 0) << size;
        }
        // Cells past the data are empty.
        EXPECT_EQ(cellAt(song.get(), 0, 63, 0).note, 0) << size;
    }
}

// The loop length is cut to what remains after its start: 10 frames less 6 leaves 4. The start and
// the forward mode stay as written.
TEST(Loader, LoopBeyondTheSampleEndIsKeptInside) {
    XmModule m = oneChannel();
    XmSample s = squareSample(10, 1);
    s.loopStart = 6;
    s.loopLength = 100;
    m.instruments.push_back(instrumentWith(s));
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    const Sample* loaded = song->instruments[0].samples[0];
    EXPECT_EQ(loaded->loopStart, 6u);
    EXPECT_EQ(loaded->loopLength, 4u);
    EXPECT_EQ(loaded->loopMode, LOOP_FORWARD);
}

// The header promises 65535 rows of 32 channels, over two million cells, from a single packed
// byte. Storage must follow the data present, at most one cell here, while rowCount keeps the
// declared value and cells beyond the stored ones read as empty.
TEST(Loader, HugeCountsFromATinyFileStayCheap) {
    XmModule m = oneChannel();
    m.patterns[0].rows = 65535;
    m.channels = 32;
    m.patterns[0].raw = {0x80};  // packed size 1, then the file ends
    SongPtr song = loadBytes(m.build());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->patterns[0].rowCount, 65535);
    EXPECT_LE(song->patterns[0].storedCells, 1);
    EXPECT_EQ(cellAt(song.get(), 0, 60000, 31).note, 0);
}

TEST(MemoryFile, ReadSeekTell) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    // The memory module has to be set before memOpen, which ignores the name it is given and opens
    // these bytes.
    setMemoryModule(bytes, 5);
    void* file = memOpen("ignored");
    uint8_t buffer[8] = {};
    EXPECT_EQ(memRead(buffer, 3, file), 3);
    EXPECT_EQ(memTell(file), 3);
    // A read past the end is cut short: 2 of the 8 bytes remain, so 4 and 5 land at the front of
    // the buffer.
    EXPECT_EQ(memRead(buffer, 8, file), 2);
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(memRead(buffer, 1, file), 0);  // at the end
    memSeek(file, 100, 0);
    EXPECT_EQ(memTell(file), 5);  // beyond the end: limited to size
    // Mode 2 counts from the end, so 5 - 2 is 3. Mode 1 counts from the current position, and 3 -
    // 10 is limited to 0.
    memSeek(file, -2, 2);
    EXPECT_EQ(memTell(file), 3);
    memSeek(file, -10, 1);
    EXPECT_EQ(memTell(file), 0);
    memSeek(file, 2, 7);  // unknown mode leaves it
    EXPECT_EQ(memTell(file), 0);
    memClose(file);
    // The bytes live on this test's stack, so the module is dropped before they go out of scope.
    setMemoryModule(nullptr, 0);
}

TEST(FileCallbacks, AllFiveOrNone) {
    // One missing routine leaves none registered, even if an earlier test had registered a full
    // set. Loading then returns null and a read returns 0 bytes.
    setFileCallbacks(memOpen, memClose, memRead, nullptr, memTell);
    EXPECT_FALSE(fileCallbacksRegistered());
    EXPECT_EQ(loadSong("x"), nullptr);
    FileHandle none = {nullptr};
    uint8_t b;
    EXPECT_EQ(fileRead(&none, &b, 1), 0);
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    EXPECT_TRUE(fileCallbacksRegistered());
    EXPECT_FALSE(freeSong(nullptr));
}
