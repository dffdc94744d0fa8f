// Vibrato, tremolo, tone portamento, tremor and the instrument's auto-vibrato.
// Shifts right are arithmetic throughout.
#include "music/effects.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {
// |sin| of a position -32..31 on a 64-step cycle, x 256 (0.049087375 is pi/64).
int32_t sineOf(int32_t p) { return static_cast<int32_t>(std::fabs(std::sin(p * 2 * 0.049087375)) * 256); }
// The auto-vibrato's sine of a position 0..255 on a 256-step cycle, x 64.
int32_t autoSineOf(int32_t p) { return static_cast<int32_t>(std::sin(p * static_cast<double>(0.024543688f)) * 64); }

// Both waves are read every tick of every vibrating channel: each is worked out
// once, by the same expression, for the positions the replay keeps to.
int32_t sineWave(int32_t p) {
    static const std::array<int32_t, 64> wave = [] {
        std::array<int32_t, 64> w{};
        for (int32_t i = 0; i < 64; ++i) w[i] = sineOf(i - 32);
        return w;
    }();
    // Positions the table lacks are computed by the same expression, so both paths agree.
    // Truncation makes the peak 255, at p = -16 and p = 16, rather than 256.
    return p >= -32 && p < 32 ? wave[p + 32] : sineOf(p);
}
int32_t autoSine(int32_t p) {
    static const std::array<int32_t, 256> wave = [] {
        std::array<int32_t, 256> w{};
        for (int32_t i = 0; i < 256; ++i) w[i] = autoSineOf(i);
        return w;
    }();
    // The index must be 0..255; other positions are computed directly. The peak is 63, at p = 64,
    // since the product falls just short of 64 and is truncated.
    return p >= 0 && p < 256 ? wave[p] : autoSineOf(p);
}
}  // namespace

// Only reads the position; advanceVibrato moves it. It assigns periodDelta, so it must run before
// doAutoVibrato, which adds to it.
void doVibrato(Channel* channel) {
    const int32_t p = channel->vibratoPosition;
    int32_t w;
    switch (channel->waveControl & 3) {
        case 0: w = sineWave(p); break;
        // Ramp magnitude: 0 at p = 0 up to 248 at p = 31, then 255 at p = -32 down to 7 at p = -1.
        case 1: w = p >= 0 ? (8 * p) & 0xFF : 255 - ((8 * p) & 0xFF); break;
        default: w = 255; break;
    }
    // Keeps the offset a multiple of 4: depth 4 with w = 255 gives 1020 >> 5 = 31, then 28.
    int32_t d = ((channel->vibratoDepth * w) >> 5) & ~3;
    if (p >= 0) d = -d;
    channel->periodDelta = d;
    channel->updateFlags |= UPDATE_FREQUENCY;
}

void advanceVibrato(Channel* channel) {
    int32_t p = static_cast<int8_t>(channel->vibratoPosition + channel->vibratoSpeed);
    // Keeps the position in -32..31, where its sign tells the half of the cycle: 30 + 5 = 35
    // becomes -29.
    if (p > 31) p -= 64;
    channel->vibratoPosition = static_cast<int8_t>(p);
}

// Takes its wave from bits 4 and 5 of waveControl and, unlike doVibrato, moves its own position
// on. Wave 3 is a sine here but constant in doVibrato.
void doTremolo(Channel* channel) {
    const int32_t p = channel->tremoloPosition;
    int32_t w;
    switch ((channel->waveControl >> 4) & 3) {
        case 1: w = p >= 0 ? 8 * (p & 31) : 255 - 8 * (p & 31); break;
        case 2: w = 255; break;
        default: w = sineWave(p); break;
    }
    const int32_t d = (channel->tremoloDepth * w) >> 6;
    // The delta is limited so that volume + volumeDelta stays in 0..64. With d = 31, volume 40
    // gets +24 in the first half and volume 20 gets -20 in the second.
    if (p >= 0)
        channel->volumeDelta = channel->volume + d > 64 ? 64 - channel->volume : d;
    else
        channel->volumeDelta = channel->volume - d < 0 ? -channel->volume : -d;
    int32_t next = p + channel->tremoloSpeed;
    if (next > 31) next -= 64;
    channel->tremoloPosition = static_cast<int8_t>(next);
    channel->updateFlags |= UPDATE_VOLUME;
}

// Moves the period towards the target without passing it: from 4600 to 4608 at speed 4 the step is
// 16, and 4616 is cut back to 4608.
void doTonePortamento(Channel* channel) {
    const int32_t step = 4 * channel->tonePortaSpeed;
    if (channel->period < channel->tonePortaTarget) {
        channel->period += step;
        if (channel->period > channel->tonePortaTarget) channel->period = channel->tonePortaTarget;
    } else if (channel->period > channel->tonePortaTarget) {
        channel->period -= step;
        if (channel->period < channel->tonePortaTarget) channel->period = channel->tonePortaTarget;
    }
    channel->updateFlags |= UPDATE_FREQUENCY;
}

void doTremor(Channel* channel) {
    // Silences through the delta, so volume itself survives for the next sounding tick. With 3
    // ticks on and 2 off, counts 0..2 sound and 3..4 are silent.
    if (channel->tremorCounter >= channel->tremorOnTicks) channel->volumeDelta = -channel->volume;
    channel->tremorCounter = static_cast<uint8_t>(channel->tremorCounter + 1);
    if (channel->tremorCounter == static_cast<uint8_t>(channel->tremorOnTicks + channel->tremorOffTicks))
        channel->tremorCounter = 0;
    channel->updateFlags |= UPDATE_VOLUME;
}

void doAutoVibrato(Channel* channel, const Instrument* instrument) {
    const int32_t p = channel->autoVibratoPosition;
    int32_t w;
    switch (instrument->vibratoType) {
        case 1: w = p < 128 ? 64 : -64; break;
        // Falls from 0 to -64 over positions 0..127, jumps to 64 at 128 and falls back to 0. Type
        // 3 is the rising counterpart.
        case 2: w = (128 - ((p + 128) & 255)) >> 1; break;
        case 3: w = (128 - ((384 - p) & 255)) >> 1; break;
        default:  // 0 and the undefined types above 3: sine
            w = autoSine(p);
            break;
    }
    int32_t d = instrument->vibratoDepth * w;
    // Fades the vibrato in: depth 8 with w = 64 gives 512, and at step 10 of a sweep of 40 that is
    // 128, a delta of 2 after the shift. A sweep of 0 means full depth at once and must skip the
    // division.
    if (instrument->vibratoSweep != 0) d = d * channel->autoVibratoSweep / instrument->vibratoSweep;
    channel->periodDelta += d >> 6;
    channel->autoVibratoSweep += 1;
    if (channel->autoVibratoSweep > instrument->vibratoSweep) channel->autoVibratoSweep = instrument->vibratoSweep;
    int32_t next = p + instrument->vibratoRate;
    if (next > 255) next -= 256;
    channel->autoVibratoPosition = next;
    channel->updateFlags |= UPDATE_FREQUENCY;
}
