// The effect table: each effect's row-tick action and its action on the other ticks.
#include "music/effects.h"

#include "music/channel_setup.h"
#include "music/mixer.h"
#include "music/state.h"

namespace {

// A parameter of 0 leaves the memory alone, so an effect written without a value repeats its last
// one.
void remember(uint8_t& memory, uint8_t parameter) {
    if (parameter != 0) memory = parameter;
}

int32_t clampVolume(int32_t volume) { return volume < 0 ? 0 : volume > 64 ? 64 : volume; }

// Rxy's volume change x, applied to the channel volume.
void retriggerVolume(Channel* channel, int32_t change) {
    // A reference, so each case changes the channel directly and the clamp below brings the result
    // back to 0..64: change 14 turns volume 50 into 75, then 64. Changes 0 and 8 return early and
    // raise no flag.
    int32_t& v = channel->volume;
    switch (change) {
        case 0:
        case 8: return;
        case 1: v -= 1; break;
        case 2: v -= 2; break;
        case 3: v -= 4; break;
        case 4: v -= 8; break;
        case 5: v -= 16; break;
        case 6: v = (2 * v) / 3; break;
        case 7: v >>= 1; break;
        case 9: v += 1; break;
        case 10: v += 2; break;
        case 11: v += 4; break;
        case 12: v += 8; break;
        case 13: v += 16; break;
        case 14: v = (3 * v) / 2; break;
        case 15: v *= 2; break;
    }
    v = clampVolume(v);
    channel->updateFlags |= UPDATE_VOLUME;
}

// The flags that a delayed note has to hold back until its tick; UPDATE_RESTART is not among them.
constexpr uint8_t soundFlags = UPDATE_FREQUENCY | UPDATE_VOLUME | UPDATE_PANNING | UPDATE_TRIGGER;

void clearFlags(Channel* channel, uint8_t flags) { channel->updateFlags &= static_cast<uint8_t>(~flags); }

// The memory belongs to the song, not to a channel, so channels share the last parameter, and two
// cells with this effect on one row slide the volume twice per tick. The upper nibble wins: 0x42
// raises by 4 and ignores the 2.
void globalVolumeSlide(Song* song) {
    int32_t x = song->globalVolumeSlideMemory >> 4, y = song->globalVolumeSlideMemory & 0x0F;
    if (x != 0)
        song->globalVolume = song->globalVolume + x > 64 ? 64 : song->globalVolume + x;
    else
        song->globalVolume = song->globalVolume - y < 0 ? 0 : song->globalVolume - y;
}

// The other-tick action of the cell's effect.
void tickEffect(Song* song, Channel* channel, const PatternCell& cell, Sample* sample, const Instrument* instrument) {
    const int32_t x = cell.parameter >> 4, y = cell.parameter & 0x0F;
    switch (cell.effect) {
        case 0x0:
            if (cell.parameter != 0) {
                // The three phases play the note itself, then x, then y semitones above: parameter
                // 0x47 gives 4 on tick 1, 7 on tick 2 and 0 on tick 3. Only periodDelta is
                // written, so period needs no restoring afterwards.
                int32_t phase = song->tick % 3;
                int32_t n = phase == 1 ? x : phase == 2 ? y : 0;
                channel->periodDelta = (song->flags & 1) ? 64 * n
                                                         : amigaPeriod(channel->realNote + n, sample->finetune) -
                                                               amigaPeriod(channel->realNote, sample->finetune);
                channel->updateFlags |= UPDATE_FREQUENCY;
            }
            break;
        case 0x1:
            channel->period -= 4 * channel->portaUpMemory;
            // The floor keeps a long upward slide from reaching zero or negative periods: 100 with
            // memory 16 would be 36 and becomes 56.
            if (channel->period < 56) channel->period = 56;
            channel->updateFlags |= UPDATE_FREQUENCY;
            break;
        case 0x2:
            channel->period += 4 * channel->portaDownMemory;
            channel->updateFlags |= UPDATE_FREQUENCY;
            break;
        case 0x3: doTonePortamento(channel); break;
        case 0x4:
            // The waveform is read before the position moves. The row tick calls doVibrato without
            // advancing, so the movement through the waveform happens on these ticks.
            doVibrato(channel);
            advanceVibrato(channel);
            break;
        case 0x5:
            // Both halves work from memory: the portamento keeps the speed of an earlier command,
            // because rowEffect stores the parameter of this effect as the volume slide only.
            doTonePortamento(channel);
            volumeSlide(channel);
            break;
        case 0x6:
            doVibrato(channel);
            advanceVibrato(channel);
            volumeSlide(channel);
            break;
        case 0x7: doTremolo(channel); break;
        case 0xA: volumeSlide(channel); break;
        case 0xE:
            if (x == 0x9) {
                // The test for 0 guards the remainder. With y = 3 the sample starts again on ticks
                // 3, 6, 9 and so on.
                if (y != 0 && song->tick % y == 0)
                    channel->updateFlags |= UPDATE_TRIGGER | UPDATE_FREQUENCY | UPDATE_VOLUME;
            } else if (x == 0xC) {
                // The note is silenced by its volume and not stopped, so a later volume command
                // can make it audible again.
                if (song->tick == y) {
                    channel->volume = 0;
                    channel->updateFlags |= UPDATE_VOLUME;
                }
            } else if (x == 0xD) {
                if (song->tick == y) {
                    // The order matters: resetChannel loads the sample's volume, the volume column
                    // may then replace it, and the trigger is raised last because a tone
                    // portamento in the volume column clears it. The period comes from notePeriod,
                    // since rowEffect put the old period back on the row tick.
                    resetChannel(channel, sample);
                    channel->period = channel->notePeriod;
                    channel->updateFlags |= UPDATE_FREQUENCY;
                    if (cell.volume != 0) applyVolumeColumn(channel, cell.volume);
                    channel->updateFlags |= UPDATE_TRIGGER;
                } else {
                    // Drops what the envelopes, the fadeout and the volume column raised earlier
                    // in this tick. Auto-vibrato runs later and can still raise the frequency
                    // flag.
                    clearFlags(channel, soundFlags);
                }
            }
            break;
        case 0x11: globalVolumeSlide(song); break;
        case 0x19: {
            int32_t px = channel->panningSlideMemory >> 4, py = channel->panningSlideMemory & 0x0F;
            if (px != 0)
                channel->panning = channel->panning + px > 255 ? 255 : channel->panning + px;
            else
                channel->panning = channel->panning - py < 0 ? 0 : channel->panning - py;
            channel->updateFlags |= UPDATE_PANNING;
            break;
        }
        case 0x1B: {
            // The lower nibble is the interval and the upper one the volume change: 0x93 restarts
            // the sample every third tick and adds 1 to the volume each time. An interval of 0
            // does nothing.
            int32_t interval = channel->retriggerMemory & 0x0F;
            if (interval != 0 && song->tick % interval == 0) {
                retriggerVolume(channel, channel->retriggerMemory >> 4);
                channel->updateFlags |= UPDATE_TRIGGER;
            }
            break;
        }
        case 0x1D: doTremor(channel); break;
        default: break;
    }
    (void)instrument;
}

}  // namespace

// Reads only the memory, so rowEffect must have stored the cell's parameter first. The upper
// nibble wins: 0x52 raises by 5 and the 2 is ignored.
void volumeSlide(Channel* channel) {
    int32_t x = channel->volumeSlideMemory >> 4, y = channel->volumeSlideMemory & 0x0F;
    channel->volume = x != 0 ? (channel->volume + x > 64 ? 64 : channel->volume + x)
                             : (channel->volume - y < 0 ? 0 : channel->volume - y);
    channel->updateFlags |= UPDATE_VOLUME;
}

// Mostly stores parameters for tickEffect to act on later, and carries out at once what happens a
// single time per row. It must run after the row has set notePeriod and raised its flags, because
// the portamento and delay cases use the one and clear the others. The three "before" values serve
// only the note delay.
void rowEffect(Song* song, Channel* channel, const PatternCell& cell, Sample* sample, const Instrument* instrument,
               int32_t volumeBefore, int32_t periodBefore, int32_t panningBefore) {
    const uint8_t parameter = cell.parameter;
    const int32_t x = parameter >> 4, y = parameter & 0x0F;
    switch (cell.effect) {
        case 0x1: remember(channel->portaUpMemory, parameter); break;
        case 0x2: remember(channel->portaDownMemory, parameter); break;
        case 0x3:
            remember(channel->tonePortaSpeed, parameter);
            channel->tonePortaTarget = channel->notePeriod;
            // The new note only supplies the target: without the trigger and frequency flags the
            // old pitch goes on sounding, and the later ticks slide it.
            clearFlags(channel, UPDATE_TRIGGER | UPDATE_FREQUENCY);
            break;
        case 0x4:
            // Speed and depth are remembered separately: 0x40 sets the speed to 4 and keeps the
            // depth.
            if (x != 0) channel->vibratoSpeed = static_cast<uint8_t>(x);
            if (y != 0) channel->vibratoDepth = static_cast<uint8_t>(y);
            doVibrato(channel);
            break;
        case 0x5:
            channel->tonePortaTarget = channel->notePeriod;
            remember(channel->volumeSlideMemory, parameter);
            clearFlags(channel, UPDATE_TRIGGER | UPDATE_FREQUENCY);
            break;
        case 0x6:
            remember(channel->volumeSlideMemory, parameter);
            doVibrato(channel);
            break;
        case 0x7:
            if (x != 0) channel->tremoloSpeed = static_cast<uint8_t>(x);
            if (y != 0) channel->tremoloDepth = static_cast<uint8_t>(y);
            break;
        case 0x8:
            channel->panning = parameter;
            channel->updateFlags |= UPDATE_PANNING;
            break;
        case 0x9: {
            if (parameter != 0) channel->sampleOffsetMemory = parameter;
            uint32_t offset = static_cast<uint32_t>(channel->sampleOffsetMemory) * 256;
            // The sum is taken in 64 bits so that large values cannot wrap round and pass as a
            // small end. An offset exactly at the end counts as beyond it, and then nothing is
            // triggered. Parameter 0x10 stands for an offset of 4096.
            if (offset >= static_cast<uint64_t>(sample->loopStart) + sample->loopLength) {
                clearFlags(channel, UPDATE_TRIGGER);
                channel->updateFlags |= UPDATE_RESTART;
            } else {
                channel->voice->startOffset = offset;
            }
            break;
        }
        case 0xA: remember(channel->volumeSlideMemory, parameter); break;
        case 0xC:
            channel->volume = parameter;
            channel->updateFlags |= UPDATE_VOLUME;
            break;
        case 0xE:
            switch (x) {
                case 0x1:
                    remember(channel->finePortaUpMemory, static_cast<uint8_t>(y));
                    // One step at the row tick, in the same units of 4 as the continuous slide: y
                    // = 3 moves the period by 12.
                    channel->period -= 4 * channel->finePortaUpMemory;
                    break;
                case 0x2:
                    remember(channel->finePortaDownMemory, static_cast<uint8_t>(y));
                    channel->period += 4 * channel->finePortaDownMemory;
                    break;
                // Replaces the vibrato nibble and keeps the tremolo one: 0x21 with y = 3 becomes
                // 0x23.
                case 0x4: channel->waveControl = static_cast<uint8_t>((channel->waveControl & 0xF0) | y); break;
                case 0x5:
                    // Written into the sample itself; the shared empty sample stays all zero.
                    if (sample != &musicSetup.emptySample) sample->finetune = static_cast<int8_t>(y);
                    break;
                case 0x7: channel->waveControl = static_cast<uint8_t>((channel->waveControl & 0x0F) | y << 4); break;
                case 0x8:
                    channel->panning = y * 16;
                    channel->updateFlags |= UPDATE_PANNING;
                    break;
                case 0xA:
                    // The fine slides up and down share one memory, so a slide up by 3 followed by
                    // a slide down with y = 0 lowers the volume by 3.
                    remember(channel->fineVolumeSlideMemory, static_cast<uint8_t>(y));
                    channel->volume = clampVolume(channel->volume + channel->fineVolumeSlideMemory);
                    channel->updateFlags |= UPDATE_VOLUME;
                    break;
                case 0xB:
                    remember(channel->fineVolumeSlideMemory, static_cast<uint8_t>(y));
                    channel->volume = channel->volume - channel->fineVolumeSlideMemory < 0
                                          ? 0
                                          : channel->volume - channel->fineVolumeSlideMemory;
                    channel->updateFlags |= UPDATE_VOLUME;
                    break;
                case 0xD:
                    // Undoes what the row did to the sound, so the previous note continues until
                    // tickEffect reaches tick y. The new note survives in notePeriod.
                    channel->volume = volumeBefore;
                    channel->period = periodBefore;
                    channel->panning = panningBefore;
                    clearFlags(channel, soundFlags);
                    break;
                default: break;
            }
            break;
        case 0x10:
            song->globalVolume = parameter > 64 ? 64 : parameter;
            channel->updateFlags |= UPDATE_VOLUME;
            break;
        case 0x11: remember(song->globalVolumeSlideMemory, parameter); break;
        case 0x15:
            if (instrument->volumeEnvelope.flags & ENV_ON) setEnvelopePosition(channel, instrument, parameter);
            break;
        case 0x19:
            if (parameter != 0) {
                channel->panningSlideMemory = parameter;
                channel->updateFlags |= UPDATE_PANNING;
            }
            break;
        case 0x1B: remember(channel->retriggerMemory, parameter); break;
        case 0x1D:
            if (parameter != 0) {
                // Each nibble counts one tick less than it lasts: 0x21 means 3 ticks on and 2 off.
                // A parameter of 0 keeps both lengths.
                channel->tremorOnTicks = static_cast<uint8_t>(x + 1);
                channel->tremorOffTicks = static_cast<uint8_t>(y + 1);
            }
            doTremor(channel);
            break;
        case 0x21:
            if (x == 1) {
                remember(channel->extraFinePortaUpMemory, static_cast<uint8_t>(y));
                // The remembered nibble is not multiplied by 4 here, so y = 3 moves the period by
                // 3, a quarter of the fine portamento's step.
                channel->period -= channel->extraFinePortaUpMemory;
            } else if (x == 2) {
                remember(channel->extraFinePortaDownMemory, static_cast<uint8_t>(y));
                channel->period += channel->extraFinePortaDownMemory;
            }
            break;
        default: break;
    }
}

// Runs each channel through a fixed chain: clear the per-tick results, step the envelopes, apply
// the volume column, apply the effect, add auto-vibrato, and hand the outcome to updateVoice.
// Later stages may replace or cancel what earlier ones wrote, so changing the order changes the
// sound.
void processTickEffects(Song* song) {
    for (int ch = 0; ch < song->channelCount; ++ch) {
        Channel* channel = &blockFillerState.channels[ch];
        const PatternCell& cell = cellAt(song, song->orderPosition, song->cellRow, ch);
        const Instrument* instrument = channelInstrument(song, channel);
        Sample* sample = channelSample(instrument, channel);
        // The deltas are offsets for one tick only; left standing, a vibrato or tremolo would
        // persist after its command had ended. The flags start empty so that they describe this
        // tick's changes alone.
        channel->volumeDelta = 0;
        channel->periodDelta = 0;
        channel->updateFlags = 0;
        stepEnvelopesAndFadeout(channel, instrument);
        const int32_t v = cell.volume & 0x0F;
        // Only commands that continue through the row appear here. Set volume, the fine slides,
        // vibrato speed and set panning were finished on the row tick by applyVolumeColumn.
        switch (cell.volume >> 4) {
            case 0x6:
                channel->volume = channel->volume - v < 0 ? 0 : channel->volume - v;
                channel->updateFlags |= UPDATE_VOLUME;
                break;
            case 0x7:
                channel->volume = channel->volume + v > 64 ? 64 : channel->volume + v;
                channel->updateFlags |= UPDATE_VOLUME;
                break;
            case 0xB:
                channel->vibratoDepth = static_cast<uint8_t>(v);
                doVibrato(channel);
                advanceVibrato(channel);
                break;
            case 0xD:
                channel->panning -= v;
                channel->updateFlags |= UPDATE_PANNING;
                break;
            case 0xE:
                channel->panning += v;
                channel->updateFlags |= UPDATE_PANNING;
                break;
            case 0xF: doTonePortamento(channel); break;
            default: break;
        }
        tickEffect(song, channel, cell, sample, instrument);
        doAutoVibrato(channel, instrument);
        // Comes last because it needs the final volume, period, deltas and flags of the tick,
        // which the next tick clears again.
        updateVoice(channel, sample, song);
    }
}
