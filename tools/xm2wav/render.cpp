#include "tools/xm2wav/render.h"

#include "music/channel_setup.h"
#include "music/mixer.h"
#include "music/player.h"
#include "music/rows.h"
#include "tools/xm2wav/wav_file.h"

#include "platform/interrupts.h"

#include <cinttypes>

namespace {

// Trace state: the tick count and where to print.
const Song* tracedSong = nullptr;
FILE* traceOut = nullptr;
int64_t ticksTraced = 0;
int64_t ticksWanted = 0;

// "-" none, "E" the shared empty sample, else "instrument.slot" (1-based, 0-based).
void printSample(FILE* out, const Song* song, const Sample* sample) {
    if (!sample) {
        std::fputs("-", out);
        return;
    }
    if (isEmptySample(sample)) {
        std::fputs("E", out);
        return;
    }
    for (int i = 0; i < song->instrumentCount; ++i)
        for (int s = 0; s < song->instruments[i].sampleCount; ++s)
            if (song->instruments[i].samples[s] == sample) {
                std::fprintf(out, "%d.%d", i + 1, s);
                return;
            }
    std::fputs("?", out);
}

void printState(const Song* song, int64_t k, int32_t tickAtStart, FILE* out) {
    std::fprintf(out, "T %" PRId64 " %d %d %d %d %d %d %d\n", k, song->orderPosition, song->row, tickAtStart,
                 song->speed, song->bpm, song->framesPerTick, song->globalVolume);
    for (int ch = 0; ch < song->channelCount; ++ch) {
        const Channel& c = replayChannel(ch);
        const Voice& v = *c.voice;
        std::fprintf(out, "C %d %d %d %d %d %d %d %d %u %u ", ch, voiceNumber(c.voice), c.period, c.periodDelta,
                     v.volume, v.leftGain, v.rightGain, v.panning, v.stepInt, v.stepFrac);
        printSample(out, song, v.sample);
        std::fputc('\n', out);
    }
}

void tracedTick(Song* song) {
    const int32_t tickAtStart = song->tick;
    songTick(song);
    if (ticksTraced < ticksWanted) printState(tracedSong, ticksTraced, tickAtStart, traceOut);
    ++ticksTraced;
}

}  // namespace

int64_t passFrames(Song* song, int64_t limit) {
    // The block filler ticks at frame 0 and then every framesPerTick frames; a
    // row tick that takes an order position at or before the current one ends
    // the pass before it plays. Rows and orders never depend on the mixing.
    int64_t frames = 0;
    while (frames < limit) {
        if (song->tick == 0 && song->nextOrder >= 0 && song->nextOrder <= song->orderPosition) return frames;
        songTick(song);
        frames += song->framesPerTick;
    }
    return -1;
}

bool renderWav(const std::string& path, int64_t frames, std::string* reason) {
    if (!allocateBuffers()) {
        *reason = "out of memory";
        return false;
    }
    WavFile wav;
    if (!wavOpen(&wav, path, static_cast<uint32_t>(outputRate()), static_cast<uint64_t>(frames), reason)) return false;
    // The ring's blocks lie end to end: the blocks filled up to its end go out in
    // one write.
    int64_t written = 0;
    while (written < frames && !platformInterruption()) {
        const int32_t first = nextBlockToFill();
        int64_t batch = 0;
        do {
            fillBlock();
            batch += frames - written - batch < blockFrameCount() ? frames - written - batch : blockFrameCount();
        } while (nextBlockToFill() != 0 && written + batch < frames && !platformInterruption());
        wavWrite(&wav, ringBlock(first), static_cast<uint32_t>(batch));
        written += batch;
        if (wav.out.error) break;  // a pipe closed or a disk full: no use mixing on
    }
    if (platformInterruption()) {
        wavAbandon(&wav);
        *reason = "interrupted";
        return false;
    }
    return wavFinish(&wav, reason);
}

void printTrace(Song* song, int64_t ticks, bool mix, FILE* out) {
    tracedSong = song;
    traceOut = out;
    ticksTraced = 0;
    ticksWanted = ticks;
    if (!mix) {
        for (int64_t k = 0; k < ticks; ++k) tracedTick(song);
        return;
    }
    // The trace's blocks are 884 frames whatever the rate.
    useFixedBlocks(884, 100);
    if (!allocateBuffers()) return;
    song->framesLeftInTick = 0;
    song->tickRoutine = tracedTick;
    while (ticksTraced < ticks) fillBlock();
    song->tickRoutine = songTick;
}
