/*
 * Writes 16-bit stereo PCM WAV data in one forward pass. Opening an output sends a 44-byte header
 * with the final length already in it, writes then append frames and count them, and finishing
 * compares that count with the promised one. The WavFile carries both counts and the platform
 * output from call to call, so it must be opened first and end in wavFinish or wavAbandon.
 */
#include "tools/xm2wav/wav_file.h"

#include <cstring>

namespace {
// Stores the lowest byte first by shifting, so the result is the same on any host: 0x12345678
// becomes 78 56 34 12.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void header(uint8_t out[44], uint32_t rate, uint32_t dataBytes) {
    std::memcpy(out, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(out + 4, 36 + dataBytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);  // PCM
    put16(out + 22, 2);  // stereo
    put32(out + 24, rate);
    // Bytes per second at 4 bytes a frame: 44100 gives 176400.
    put32(out + 28, rate * 4);
    put16(out + 32, 4);   // block alignment
    put16(out + 34, 16);  // bits per sample
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, dataBytes);
}

}  // namespace

namespace {
void begin(WavFile* wav, uint32_t rate, uint64_t frames) {
    wav->declared = frames;
    wav->frames = 0;
    uint8_t h[44];
    // frames must not exceed wavMaxFrames, or the byte count would no longer fit in 32 bits.
    header(h, rate, static_cast<uint32_t>(frames * 4));
    platformWriteOutput(&wav->out, h, sizeof h);
}
}  // namespace

bool wavOpen(WavFile* wav, const std::string& path, uint32_t rate, uint64_t frames, std::string* reason) {
    if (!platformOpenOutput(&wav->out, path, reason)) return false;
    begin(wav, rate, frames);
    return true;
}

bool wavOpenScratch(WavFile* wav, const std::string& beside, uint32_t rate, uint64_t frames, std::string* reason) {
    if (!platformOpenScratch(&wav->out, beside, reason)) return false;
    begin(wav, rate, frames);
    return true;
}

void wavWrite(WavFile* wav, const int16_t* frames, uint32_t count) {
    if (count == 0) return;
    // Counts frames handed over, before the write is tried; wavFinish relies on the count only
    // when there was no write error.
    wav->frames += count;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    platformWriteOutput(&wav->out, frames, static_cast<size_t>(count) * 4);
#else
    // Other hosts convert through a small buffer, 1024 frames at a time, leaving the caller's
    // samples unchanged.
    uint8_t buffer[4 * 1024];
    uint32_t done = 0;
    while (done < count) {
        uint32_t n = count - done < 1024 ? count - done : 1024;
        for (uint32_t i = 0; i < 2 * n; ++i) put16(buffer + 2 * i, static_cast<uint16_t>(frames[2 * done + i]));
        if (!platformWriteOutput(&wav->out, buffer, static_cast<size_t>(n) * 4)) return;
        done += n;
    }
#endif
}

bool wavFinish(WavFile* wav, std::string* reason) {
    // After a write error the count means nothing, so the check is skipped and
    // platformFinishOutput handles the failure.
    if (!wav->out.error && wav->frames != wav->declared) {
        *reason = "cannot write " + wav->out.name + ": fewer frames than its header promises";
        wavAbandon(wav);
        return false;
    }
    return platformFinishOutput(&wav->out, reason);
}

void wavAbandon(WavFile* wav) { platformAbandonOutput(&wav->out); }
