// Row ticks: the order and row advance and the per-channel row work.
#include "music/rows.h"

#include "music/effects.h"
#include "music/mixer.h"
#include "music/state.h"

#include <cmath>
#include <cstdlib>

void setBpm(Song* song, int32_t bpm) {
    song->bpm = bpm;
    // 0.4 and 0.001 are single-precision constants; the arithmetic is double.
    double frames = 1000.0 / (bpm * static_cast<double>(0.4f)) * musicSetup.mixRate * static_cast<double>(0.001f);
    if (!(frames < 2147483647.0)) frames = 2147483647.0;
    song->framesPerTick = frames >= 1.0 ? static_cast<int32_t>(frames) : 1;
}

void songTick(Song* song) {
    if (song->tick != 0) processTickEffects(song);
    if (song->tick == 0) {
        if (song->nextOrder >= 0) song->orderPosition = song->nextOrder;
        if (song->nextRow >= 0) song->row = song->nextRow;
        processRow(song);
        if (song->nextRow == -1) {
            song->nextRow = song->row + 1;
            if (song->nextRow >= rowCountAt(song, song->orderPosition)) {
                song->nextOrder = song->orderPosition + 1;
                if (song->nextOrder >= song->songLength) song->nextOrder = song->restartPosition;
                song->nextRow = 0;
            }
        }
    }
    song->tick += 1;
    if (song->tick >= song->speed + song->patternDelayTicks) {
        song->tick = 0;
        song->patternDelayTicks = 0;
    }
}

const Instrument* channelInstrument(const Song* song, const Channel* channel) {
    if (channel->instrumentIndex >= song->instrumentCount) return &musicSetup.emptyInstrument;
    return &song->instruments[channel->instrumentIndex];
}

Sample* channelSample(const Instrument* instrument, const Channel* channel) {
    if (instrument == &musicSetup.emptyInstrument || channel->note >= 96) return &musicSetup.emptySample;
    uint8_t slot = instrument->noteToSample[channel->note];
    return slot < 16 ? instrument->samples[slot] : &musicSetup.emptySample;
}

bool isEmptySample(const Sample* sample) { return sample == &musicSetup.emptySample; }

const Channel& replayChannel(int channel) { return blockFillerState.channels[channel]; }

void resetChannel(Channel* channel, const Sample* sample) {
    channel->volume = sample->volume;
    channel->panning = static_cast<int32_t>(sample->panning);
    channel->volumeEnvelope = {};
    channel->volumeEnvelope.output = 64;
    channel->panningEnvelope = {};
    channel->panningEnvelope.output = 32;
    channel->keyOff = 0;
    channel->fadeoutVolume = 65536;
    channel->autoVibratoPosition = 0;
    channel->autoVibratoSweep = 0;
    channel->tremorCounter = 0;
    if ((channel->waveControl & 0x0F) < 4) channel->vibratoPosition = 0;
    if ((channel->waveControl >> 4) < 4) channel->tremoloPosition = 0;
    channel->updateFlags |= UPDATE_VOLUME | UPDATE_PANNING;
}

void applyVolumeColumn(Channel* channel, uint8_t byte) {
    int32_t v = byte & 0x0F;
    if (byte >= 0x10 && byte <= 0x50) {
        channel->volume = byte - 0x10;
        channel->updateFlags |= UPDATE_VOLUME;
        return;
    }
    switch (byte >> 4) {
        case 0x6:
        case 0x8:
            channel->volume = channel->volume - v < 0 ? 0 : channel->volume - v;
            channel->updateFlags |= UPDATE_VOLUME;
            break;
        case 0x7:
        case 0x9:
            channel->volume = channel->volume + v > 64 ? 64 : channel->volume + v;
            channel->updateFlags |= UPDATE_VOLUME;
            break;
        case 0xA: channel->vibratoSpeed = static_cast<uint8_t>(v); break;
        case 0xB: channel->vibratoDepth = static_cast<uint8_t>(v); break;
        case 0xC:
            channel->panning = v * 16;
            channel->updateFlags |= UPDATE_PANNING;
            break;
        case 0xD:
            channel->panning -= v;
            channel->updateFlags |= UPDATE_PANNING;
            break;
        case 0xE:
            channel->panning += v;
            channel->updateFlags |= UPDATE_PANNING;
            break;
        case 0xF:
            if (v != 0) channel->tonePortaSpeed = static_cast<uint8_t>(v * 16);
            channel->tonePortaTarget = channel->notePeriod;
            channel->updateFlags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
            break;
        default: break;  // 0x01..0x0F, 0x51..0x5F
    }
}

namespace {
// Amiga period of any note k: 13.375 * 2^((132 - k) / 12), 1/12 taken in single precision.
int32_t notePeriodP(int32_t k) {
    return static_cast<int32_t>(13.375 * std::pow(2.0, (132 - k) * static_cast<double>(0.083333336f)));
}
}  // namespace

int32_t amigaPeriod(int32_t n, int32_t finetune) {
    int32_t p = notePeriodP(n);
    if (finetune < 0 && n != 0) return p + ((p - notePeriodP(n - 1)) * std::abs(finetune)) / -128;
    return p + ((p - notePeriodP(n + 1)) * finetune) / -128;
}

void processRow(Song* song) {
    song->nextOrder = -1;
    song->nextRow = -1;
    song->cellRow = song->row;
    bool jumpSeen = false;
    const bool linear = song->flags & 1;
    for (int ch = 0; ch < song->channelCount; ++ch) {
        Channel* channel = &blockFillerState.channels[ch];
        const PatternCell& cell = cellAt(song, song->orderPosition, song->cellRow, ch);
        const bool porta = cell.effect == 3 || cell.effect == 5;
        const bool hasNote = cell.note != 0 && cell.note != 255;
        if (cell.instrument != 0 && !porta) channel->instrumentIndex = static_cast<uint8_t>(cell.instrument - 1);
        if (hasNote && !porta) channel->note = static_cast<uint8_t>(cell.note - 1);
        const Instrument* instrument = channelInstrument(song, channel);
        Sample* sample = channelSample(instrument, channel);

        const int32_t volumeBefore = channel->volume;
        const int32_t periodBefore = channel->period;
        const int32_t panningBefore = channel->panning;
        if (channel->lastEffect == 7 && cell.effect != 7) channel->volume += channel->volumeDelta;
        channel->lastEffect = cell.effect;
        channel->volumeDelta = 0;
        channel->updateFlags = 0;

        if (hasNote) {
            channel->realNote = static_cast<uint8_t>(cell.note + sample->relativeNote - 1);
            channel->notePeriod = linear ? 7680 - channel->realNote * 64 - sample->finetune / 2
                                         : amigaPeriod(channel->realNote, sample->finetune);
            if (!porta) channel->period = channel->notePeriod;
            channel->updateFlags = UPDATE_TRIGGER;
        }
        channel->periodDelta = 0;
        channel->updateFlags |= UPDATE_FREQUENCY | UPDATE_VOLUME;
        if (cell.instrument != 0) resetChannel(channel, sample);
        if (cell.volume != 0) applyVolumeColumn(channel, cell.volume);
        if (cell.note == 255 || cell.effect == 0x14) channel->keyOff = 1;

        // Without a volume envelope, key-off cuts the note at once. Only a row tick
        // sets keyOff (the key-off note or Kxx, just above), and the cut output stays 0
        // until resetChannel clears keyOff again, so the other ticks have nothing to
        // cut. Every row tick raises the volume flag, so the cut is heard in this tick.
        if (!(instrument->volumeEnvelope.flags & ENV_ON) && channel->keyOff) channel->volumeEnvelope.output = 0;
        stepEnvelopesAndFadeout(channel, instrument);

        const int32_t x = cell.parameter >> 4, y = cell.parameter & 0x0F;
        switch (cell.effect) {
            case 0xB:  // position jump
                song->nextRow = 0;
                song->nextOrder = cell.parameter >= song->songLength ? 0 : cell.parameter;
                jumpSeen = true;
                break;
            case 0xD:  // pattern break
                song->nextRow = x * 10 + y > 63 ? 0 : x * 10 + y;
                if (!jumpSeen) song->nextOrder = song->orderPosition + 1;
                if (song->nextOrder >= song->songLength) song->nextOrder = 0;
                break;
            case 0xF:
                if (cell.parameter < 0x20)
                    song->speed = cell.parameter;
                else
                    setBpm(song, cell.parameter);
                break;
            case 0xE:
                if (x == 6) {  // pattern loop
                    if (y == 0) {
                        channel->patternLoopRow = song->row;
                    } else {
                        channel->patternLoopCount = channel->patternLoopCount == 0 ? y : channel->patternLoopCount - 1;
                        if (channel->patternLoopCount != 0) song->row = channel->patternLoopRow - 1;
                    }
                    break;
                }
                if (x == 0xE) {  // pattern delay
                    song->patternDelayTicks = song->speed * y;
                    break;
                }
                rowEffect(song, channel, cell, sample, instrument, volumeBefore, periodBefore, panningBefore);
                break;
            default:
                rowEffect(song, channel, cell, sample, instrument, volumeBefore, periodBefore, panningBefore);
                break;
        }
        doAutoVibrato(channel, instrument);
        updateVoice(channel, sample, song);
    }
}
