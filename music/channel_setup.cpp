// Setting a channel up from a row's cell: which instrument and sample it plays,
// the period of its note, the restart of the instrument state and the volume
// column. The row tick does this for every cell; a delayed note (EDx) does it again
// on its own tick.
#include "music/channel_setup.h"

#include "music/state.h"

#include <cmath>
#include <cstdlib>

// Looks up the song data that a channel's instrument index and note select, and rewrites the
// channel's playing state from it. channelInstrument comes first, since its result is the argument
// of channelSample, which recognises the shared empty instrument by its address. resetChannel and
// applyVolumeColumn change the channel and add or clear bits in updateFlags, leaving the voice
// alone. A volume column has to be applied after resetChannel, which would otherwise overwrite its
// volume or panning.
const Instrument* channelInstrument(const Song* song, const Channel* channel) {
    if (channel->instrumentIndex >= song->instrumentCount) return &musicSetup.emptyInstrument;
    return &song->instruments[channel->instrumentIndex];
}

// A note of 96 or more is turned away before it can index noteToSample, and a table entry of 16 or
// more before it can index samples.
Sample* channelSample(const Instrument* instrument, const Channel* channel) {
    if (instrument == &musicSetup.emptyInstrument || channel->note >= 96) return &musicSetup.emptySample;
    uint8_t slot = instrument->noteToSample[channel->note];
    return slot < 16 ? instrument->samples[slot] : &musicSetup.emptySample;
}

bool isEmptySample(const Sample* sample) { return sample == &musicSetup.emptySample; }

void resetChannel(Channel* channel, const Sample* sample) {
    channel->volume = sample->volume;
    channel->panning = static_cast<int32_t>(sample->panning);
    channel->volumeEnvelope = {};
    channel->volumeEnvelope.output = 64;
    channel->panningEnvelope = {};
    channel->panningEnvelope.output = 32;
    channel->keyOff = 0;
    // Full level: after key-off each tick subtracts the instrument's fadeout, so a fadeout of 1024
    // reaches 0 after 64 ticks.
    channel->fadeoutVolume = 65536;
    channel->autoVibratoPosition = 0;
    channel->autoVibratoSweep = 0;
    channel->tremorCounter = 0;
    // Each nibble of waveControl belongs to one waveform: the low one to vibrato, the high one to
    // tremolo. A value of 4 or more keeps the position running across notes.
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
    // On the row tick 6 acts like 8 and 7 like 9; processTickEffects repeats only 6 and 7 on the
    // other ticks, which makes 8 and 9 single steps.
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
            // Without the trigger the sounding note goes on and its period slides to the target
            // instead of the sample starting again.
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

// Interpolates between neighbouring notes, a finetune of 128 being one whole semitone. Note 48 has
// period 1712 and note 49 has 1615, so finetune 64 gives 1712 + (97 * 64) / -128 = 1712 - 48 =
// 1664. Note 0 uses the gap to note 1 for either sign.
int32_t amigaPeriod(int32_t n, int32_t finetune) {
    int32_t p = notePeriodP(n);
    if (finetune < 0 && n != 0) return p + ((p - notePeriodP(n - 1)) * std::abs(finetune)) / -128;
    return p + ((p - notePeriodP(n + 1)) * finetune) / -128;
}
