// The XM loader. Multi-byte fields are little-endian; offsets are from the file start.
#include "music/loader.h"

#include "music/module_reader.h"
#include "music/rows.h"
#include "music/state.h"
#include "platform/check.h"

#include <cstdlib>
#include <cstring>

namespace {

// The array also holds a terminating zero, so it is 18 bytes long; parseModule compares just the
// 17 bytes of text.
constexpr char signature[] = "Extended Module: ";  // 17 bytes
// The order table starts at 80: the header size at offset 60 takes 4 bytes and the eight 16-bit
// fields after it take 16. The smallest accepted file is therefore 336 bytes.
constexpr int64_t orderTableEnd = 80 + 256;        // the header must reach this far
constexpr int32_t maxInstruments = 128;            // instrument numbers are 1..128

// Reads the whole file through the registered routines. Null when it is empty
// (size 0) or when its bytes cannot be held (size is the file's length then).
uint8_t* readWholeFile(FileHandle* file, int64_t* size) {
    // Seeking to the end and asking for the position gives the length; the seek back to 0 is
    // needed so that the read starts at the first byte.
    fileSeek(file, 0, 2);
    int32_t length = fileTell(file);
    fileSeek(file, 0, 0);
    *size = length > 0 ? length : 0;
    if (length <= 0) return nullptr;
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
    if (!bytes) return nullptr;
    // A short read lowers the reported size to the bytes that arrived, so the ModuleReader built
    // on it never covers the unfilled tail of the buffer.
    int32_t got = fileRead(file, bytes, length);
    *size = got < 0 ? 0 : got > length ? length : got;
    return bytes;
}

// Fills one zeroed pattern from the reader's position. False means exhausted memory and nothing
// else; truncated data leaves a shorter cell array instead.
bool unpackPattern(ModuleReader& in, Pattern* pattern, int32_t channelCount) {
    in.skip(4);  // header length: exactly 9 header bytes are consumed whatever it says
    in.skip(1);  // packing type
    pattern->rowCount = in.u16();
    uint16_t packedSize = in.u16();
    if (packedSize == 0) return true;  // all cells empty
    int64_t total = static_cast<int64_t>(pattern->rowCount) * channelCount;
    // Every cell takes at least one byte while data lasts, so cells beyond the
    // bytes left are all empty and need no storage.
    int64_t stored = total < in.remaining() ? total : in.remaining();
    if (stored <= 0) return true;
    // The zeroed block matters: a packed cell writes just the fields its flag byte names, and the
    // others must read as 0.
    pattern->cells = static_cast<PatternCell*>(std::calloc(static_cast<size_t>(stored), sizeof(PatternCell)));
    if (!pattern->cells) return false;
    pattern->storedCells = static_cast<int32_t>(stored);
    for (int64_t i = 0; i < stored; ++i) {
        PatternCell& cell = pattern->cells[i];
        uint8_t b = in.u8();
        // With bit 7 set, the low five bits say which fields follow: 0x83 is followed by a note
        // and an instrument, and the other three stay 0. With bit 7 clear, the byte is itself the
        // note and the four other fields follow.
        if (b & 0x80) {
            if (b & 1) cell.note = in.u8();
            if (b & 2) cell.instrument = in.u8();
            if (b & 4) cell.volume = in.u8();
            if (b & 8) cell.effect = in.u8();
            if (b & 16) cell.parameter = in.u8();
        } else {
            cell.note = b;
            cell.instrument = in.u8();
            cell.volume = in.u8();
            cell.effect = in.u8();
            cell.parameter = in.u8();
        }
        // Note 97, the format's key-off, is held as 255 in a cell. An instrument number above 128
        // becomes 0, the same as a cell that names none.
        if (cell.note == 97) cell.note = 255;
        if (cell.instrument > 128) cell.instrument = 0;
    }
    return true;
}

// Takes all twelve points (48 bytes) whatever the envelope's point count, which comes later in the
// file, so the reader ends up at the right field.
void readEnvelopePoints(ModuleReader& in, EnvelopePoint* points) {
    for (int i = 0; i < envelopePointsStored; ++i) {
        points[i].tick = in.u16();
        points[i].value = in.u16();
    }
}

// Consumes exactly 40 bytes: 17 of fields and 23 skipped. The sample has no data yet;
// readSampleData attaches it later. The caller owns the result.
Sample* readSampleHeader(ModuleReader& in) {
    Sample* sample = static_cast<Sample*>(std::calloc(1, sizeof(Sample)));
    if (!sample) return nullptr;
    sample->length = in.u32();
    sample->loopStart = in.u32();
    sample->loopLength = in.u32();
    sample->volume = in.u8();
    sample->finetune = static_cast<int8_t>(in.u8());
    uint8_t type = in.u8();
    sample->panning = in.u8();
    sample->relativeNote = static_cast<int8_t>(in.u8());
    in.skip(23);  // reserved byte, 22-byte name
    sample->loopMode = LOOP_NONE;
    if (type & 1) sample->loopMode = LOOP_FORWARD;
    // Tested second, so a type byte with both loop bits set gives a ping-pong loop.
    if (type & 2) sample->loopMode = LOOP_PINGPONG;
    sample->bits = (type & 16) ? 16 : 8;
    // The mixer takes loopStart + loopLength as the end of every sample, looped or not, so a
    // sample without a loop gets a range spanning all of it.
    if (sample->loopMode == LOOP_NONE) {
        sample->loopStart = 0;
        sample->loopLength = sample->length;
    }
    if (sample->bits == 16) {  // bytes to frames
        sample->length /= 2;
        sample->loopStart /= 2;
        sample->loopLength /= 2;
    }
    // Comes after the halving because a one-byte loop in a 16-bit sample becomes 0 frames there. A
    // loop of length 0 must not survive: the mixer divides by loopLength when it wraps a forward
    // loop.
    if (sample->loopLength == 0) {
        sample->loopStart = 0;
        sample->loopLength = sample->length;
        sample->loopMode = LOOP_NONE;
    }
    return sample;
}

// Keeps the loop inside the sample: the mixer reads up to the frame after the
// loop end (the guard value), which must lie within the data.
void fitLoopToSample(Sample* sample) {
    // The sum is taken in 64 bits because two large 32-bit values could wrap and appear to fit.
    // With length 100, a loop at 80 of length 50 is cut to 20, while one starting at 120 is
    // dropped.
    if (static_cast<uint64_t>(sample->loopStart) + sample->loopLength <= sample->length) return;
    if (sample->loopStart >= sample->length) {
        sample->loopMode = LOOP_NONE;
        sample->loopStart = 0;
        sample->loopLength = sample->length;
    } else {
        sample->loopLength = sample->length - sample->loopStart;
    }
}

bool readSampleData(ModuleReader& in, Sample* sample) {
    if (sample->length == 0) return true;
    uint32_t bytesPerFrame = sample->bits / 8;
    // Data cut short by the end of the file: the sample keeps what is there.
    if (static_cast<int64_t>(sample->length) * bytesPerFrame > in.remaining()) {
        // With 900 bytes left, a 16-bit sample of 1000 frames is cut to 450; an odd last byte is
        // dropped by the division.
        sample->length = static_cast<uint32_t>(in.remaining() / bytesPerFrame);
        if (sample->loopMode == LOOP_NONE) sample->loopLength = sample->length;
        fitLoopToSample(sample);
        if (sample->length == 0) {
            sample->loopMode = LOOP_NONE;
            sample->loopStart = sample->loopLength = 0;
            return true;
        }
    }
    fitLoopToSample(sample);
    size_t frames = sample->length;
    // The 16 extra bytes are eight zero frames. Interpolation reads the frame after the current
    // one, and the guard value may sit at index length, just past the last real frame.
    sample->data = static_cast<int16_t*>(std::calloc(frames * 2 + 16, 1));
    if (!sample->data) return false;
    const uint8_t* bytes = in.data + in.position;
    if (sample->bits == 8) {
        for (size_t i = 0; i < frames; ++i)
            sample->data[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[i] << 8));
    } else {
        for (size_t i = 0; i < frames; ++i)
            sample->data[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    in.skip(static_cast<int64_t>(frames) * bytesPerFrame);
    // 8-bit deltas were moved to the high byte above, so one 16-bit sum serves both widths: deltas
    // 100 and 100 give 0xC800, which is -56 in the high byte, just as an 8-bit sum would wrap.
    sample->bits = 16;
    uint16_t sum = 0;  // delta decoding, wrapping in 16 bits
    for (size_t i = 0; i < frames; ++i) {
        sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(sample->data[i]));
        sample->data[i] = static_cast<int16_t>(sum);
    }
    // Written after decoding, since it copies finished values. Interpolating at the last loop
    // frame then blends into the frame heard next: for a forward loop at 10 of length 20, data[30]
    // = data[10]; a ping-pong loop repeats its last frame.
    uint32_t guard = sample->loopStart + sample->loopLength;
    if (sample->loopMode == LOOP_FORWARD) sample->data[guard] = sample->data[sample->loopStart];
    if (sample->loopMode == LOOP_PINGPONG) sample->data[guard] = sample->data[guard - 1];
    return true;
}

bool readInstrument(ModuleReader& in, Instrument* instrument) {
    // The size field counts from its own first byte, so the start is taken before reading it.
    // Seeking to the end later passes over header bytes not read here.
    int64_t start = in.position;
    int64_t end = start + in.u32();
    in.skip(23);  // 22-byte name, type
    uint16_t sampleCount = in.u16();
    if (sampleCount > 16) {
        mainThreadMusicState.songLoadError = "an instrument with more than 16 samples";
        return false;
    }
    // Slots without a sample of their own point to the shared empty one, so they are never null.
    // sampleCount counts just the allocated samples, which keeps freeSong from freeing the shared
    // one.
    for (Sample*& slot : instrument->samples) slot = &musicSetup.emptySample;
    if (sampleCount == 0) {
        in.seek(end);
        return true;
    }
    in.skip(4);  // sample header size: 40 is assumed
    in.read(instrument->noteToSample, 96);
    // The file gives both envelopes' points, then their counts, indices and types
    // interleaved: volume before panning in each pair or triple.
    EnvelopeShape& volume = instrument->volumeEnvelope;
    EnvelopeShape& panning = instrument->panningEnvelope;
    readEnvelopePoints(in, volume.points);
    readEnvelopePoints(in, panning.points);
    volume.pointCount = in.u8();
    panning.pointCount = in.u8();
    volume.sustain = in.u8();
    volume.loopStart = in.u8();
    volume.loopEnd = in.u8();
    panning.sustain = in.u8();
    panning.loopStart = in.u8();
    panning.loopEnd = in.u8();
    volume.flags = in.u8();
    panning.flags = in.u8();
    instrument->vibratoType = in.u8();
    instrument->vibratoSweep = in.u8();
    instrument->vibratoDepth = in.u8();
    instrument->vibratoRate = in.u8();
    instrument->fadeout = static_cast<uint16_t>(in.u16() * 2);
    // Fewer than two points make no segment to step along; clearing the flags also clears ENV_ON,
    // so stepEnvelopesAndFadeout passes the envelope by.
    if (volume.pointCount < 2) volume.flags = 0;
    if (panning.pointCount < 2) panning.flags = 0;
    in.seek(end);
    // The file holds all of an instrument's sample headers first and then all the sample data,
    // hence two loops in this order.
    for (int i = 0; i < sampleCount; ++i) {
        Sample* sample = readSampleHeader(in);
        if (!sample) return false;
        instrument->samples[i] = sample;
        instrument->sampleCount = i + 1;  // owned from here on, released by freeSong
    }
    for (int i = 0; i < sampleCount; ++i)
        if (!readSampleData(in, instrument->samples[i])) return false;
    return true;
}

}  // namespace

bool parseModule(Song* song, FileHandle* file) {
    int64_t size = 0;
    mainThreadMusicState.songLoadError = nullptr;
    uint8_t* bytes = readWholeFile(file, &size);
    ModuleReader in = {bytes, size, 0};
    auto fail = [](const char* reason) {
        mainThreadMusicState.songLoadError = reason;
        return false;
    };
    // Running the parse in a lambda lets each early return still reach the release of the file
    // buffer below.
    bool ok = [&] {
        if (size == 0) return fail("empty file");
        if (!bytes) return fail("out of memory");
        // A file under 17 bytes skips this test and is reported as a header cut short by the next
        // one.
        if (size >= 17 && std::memcmp(bytes, signature, 17) != 0) return fail("not an XM module (wrong signature)");
        if (size < orderTableEnd) return fail("header cut short before the end of the order table");
        song->tickRoutine = songTick;
        song->defaultGlobalVolume = 64;
        in.seek(60);
        int64_t headerSize = in.u32();
        uint16_t songLength = in.u16();
        song->restartPosition = static_cast<int16_t>(in.u16());
        uint16_t channelCount = in.u16();
        uint16_t patternCount = in.u16();
        uint16_t instrumentCount = in.u16();
        song->flags = static_cast<int16_t>(in.u16());
        song->defaultSpeed = static_cast<int16_t>(in.u16());
        song->defaultBpm = static_cast<int16_t>(in.u16());
        in.read(song->orderTable, 256);
        if (songLength > 256) return fail("song length above 256");
        if (channelCount == 0 || channelCount > maxChannels) return fail("channel count not within 1..32");
        if (song->defaultBpm <= 0) return fail("default tempo of 0 or below");
        song->songLength = static_cast<int16_t>(songLength);
        song->channelCount = static_cast<int16_t>(channelCount);
        // The header size counts from offset 60, so a size of 276 puts the first pattern at 336.
        in.seek(60 + headerSize);

        int32_t largest = -1;
        for (int i = 0; i < songLength; ++i)
            if (song->orderTable[i] > largest) largest = song->orderTable[i];
        song->usedPatterns = largest + 1;
        // The order table may name patterns the file does not hold. With 5 stored and 7 the
        // highest named, 8 are allocated and patterns 5 to 7 become empty ones of 64 rows.
        song->allocatedPatterns = patternCount > song->usedPatterns ? patternCount : song->usedPatterns;
        if (song->allocatedPatterns > 0) {
            song->patterns =
                static_cast<Pattern*>(std::calloc(static_cast<size_t>(song->allocatedPatterns), sizeof(Pattern)));
            if (!song->patterns) return fail("out of memory");
        }
        for (int i = 0; i < patternCount; ++i)
            if (!unpackPattern(in, &song->patterns[i], channelCount)) return fail("out of memory");
        for (int i = patternCount; i < song->usedPatterns; ++i) song->patterns[i].rowCount = 64;

        // Instruments past 128 cannot be named by a cell; they are not kept.
        int32_t kept = instrumentCount < maxInstruments ? instrumentCount : maxInstruments;
        if (kept > 0) {
            song->instruments = static_cast<Instrument*>(std::calloc(static_cast<size_t>(kept), sizeof(Instrument)));
            if (!song->instruments) return fail("out of memory");
        }
        for (int i = 0; i < kept; ++i) {
            song->instrumentCount = static_cast<int16_t>(i + 1);  // owned from here on
            // The error was cleared at the start, so it is set here just when readInstrument named
            // a reason; otherwise the failure was an allocation.
            if (!readInstrument(in, &song->instruments[i]))
                return fail(lastLoadError() ? lastLoadError() : "out of memory");
        }
        return true;
    }();
    std::free(bytes);
    return ok;
}

Song* loadSong(const char* name) {
    // Each reason is set before the step that may fail, so the plain null returns need not set
    // one; parseModule replaces it.
    mainThreadMusicState.songLoadError = "the file could not be opened";
    if (!mainThreadMusicState.fileCallbacks.open) return nullptr;
    FileHandle file = {mainThreadMusicState.fileCallbacks.open(name)};
    if (!file.handle) return nullptr;
    mainThreadMusicState.songLoadError = "out of memory";
    // Zeroed so that freeSong can release a half-built song: counts not reached are 0 and pointers
    // not set are null.
    Song* song = static_cast<Song*>(std::calloc(1, sizeof(Song)));
    bool ok = song && parseModule(song, &file);
    mainThreadMusicState.fileCallbacks.close(file.handle);
    if (!ok) {
        freeSong(song);
        return nullptr;
    }
    return song;
}

bool freeSong(Song* song) {
    ISOLINE_ASSERT(!song || song != musicSetup.currentSong, "a song is stopped (stopSong) before it is freed");
    if (!song) return false;
    for (int i = 0; i < song->instrumentCount; ++i) {
        Instrument& instrument = song->instruments[i];
        for (int s = 0; s < instrument.sampleCount; ++s) {
            std::free(instrument.samples[s]->data);
            std::free(instrument.samples[s]);
        }
    }
    std::free(song->instruments);
    // allocatedPatterns is set before the array is allocated, so after a failed allocation it can
    // be above 0 with patterns null; hence the second test.
    for (int i = 0; i < song->allocatedPatterns && song->patterns; ++i) std::free(song->patterns[i].cells);
    std::free(song->patterns);
    std::free(song);
    return true;
}

const char* lastLoadError() { return mainThreadMusicState.songLoadError; }
