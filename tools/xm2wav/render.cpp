#include "tools/xm2wav/render.h"

#include "music/channel_setup.h"
#include "music/mixer.h"
#include "music/player.h"
#include "music/rows.h"
#include "tools/xm2wav/wav_file.h"

#include <cinttypes>

namespace {

// The pass watch: the tick routine the block filler calls while rendering.
int64_t framesBeforeTick = 0;
int64_t passEndFrame = -1;

void watchedTick(Song* song) {
    // A row tick that takes an order position at or before the current one ends the pass.
    if (passEndFrame < 0 && song->tick == 0 && song->nextOrder >= 0 && song->nextOrder <= song->orderPosition)
        passEndFrame = framesBeforeTick;
    songTick(song);
    framesBeforeTick += song->framesPerTick;
}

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
        std::fprintf(out, "C %d %d %d %d %d %d %d %d %u %u ", ch, voiceNumber(c.voice), c.period,
                     c.periodDelta, v.volume, v.leftGain, v.rightGain, v.panning, v.stepInt, v.stepFrac);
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

bool renderWav(Song* song, const std::string& path, int64_t frames, std::string* reason) {
    if (!allocateBuffers()) {
        *reason = "out of memory";
        return false;
    }
    const int64_t oneHour = static_cast<int64_t>(outputRate()) * 3600;
    const int64_t limit = frames >= 0 ? frames : oneHour;
    WavFile wav;
    if (!wavOpen(&wav, path, static_cast<uint32_t>(outputRate()), reason)) return false;
    framesBeforeTick = 0;
    passEndFrame = -1;
    song->tickRoutine = watchedTick;
    int64_t written = 0;
    while (written < limit && (frames >= 0 || passEndFrame < 0 || written < passEndFrame)) {
        const int32_t block = nextBlockToFill();
        fillBlock();
        int64_t end = limit;
        if (frames < 0 && passEndFrame >= 0 && passEndFrame < end) end = passEndFrame;
        int64_t n = end - written < blockFrameCount() ? end - written : blockFrameCount();
        wavWrite(&wav, ringBlock(block), static_cast<uint32_t>(n));
        written += n;
    }
    song->tickRoutine = songTick;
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
