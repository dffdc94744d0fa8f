// Row ticks: the order and row advance and the per-channel row work.
#include "music/rows.h"

#include "music/channel_setup.h"
#include "music/effects.h"
#include "music/mixer.h"
#include "music/state.h"

// Moves the song on tick by tick and turns each row into voice settings. songTick takes up the
// pending order and row, sends row ticks to processRow and the others to processTickEffects, then
// chooses the following row. processRow works through the channels in order: cell, note and
// period, volume, envelopes, effect, then updateVoice, which acts on the flags gathered on the
// way. Both share nextOrder and nextRow, where -1 means that no jump was asked for. setBpm turns
// tempo into frames per tick and needs the mix rate set beforehand.
void setBpm(Song* song, int32_t bpm) {
    song->bpm = bpm;
    // 0.4 and 0.001 are single-precision constants; the arithmetic is double.
    double frames = 1000.0 / (bpm * static_cast<double>(0.4f)) * musicSetup.mixRate * static_cast<double>(0.001f);
    // Written as a negated test so that infinity (from a bpm of 0) and NaN are caught too;
    // converting either to an integer is undefined.
    if (!(frames < 2147483647.0)) frames = 2147483647.0;
    song->framesPerTick = frames >= 1.0 ? static_cast<int32_t>(frames) : 1;
}

void songTick(Song* song) {
    if (song->tick != 0) processTickEffects(song);
    if (song->tick == 0) {
        // Jumps found in a row take effect only here, at the next row tick, so the current row's
        // remaining ticks keep their position.
        if (song->nextOrder >= 0) song->orderPosition = song->nextOrder;
        if (song->nextRow >= 0) song->row = song->nextRow;
        processRow(song);
        // Still -1 when the row held no position jump or pattern break, so play moves to the next
        // row or, past the pattern's end, the next order.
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
    // A delay lengthens the row: at speed 6 with a delay of 2 rows, patternDelayTicks is 12 and
    // the row lasts 18 ticks.
    if (song->tick >= song->speed + song->patternDelayTicks) {
        song->tick = 0;
        song->patternDelayTicks = 0;
    }
}

const Channel& replayChannel(int channel) { return blockFillerState.channels[channel]; }

void processRow(Song* song) {
    song->nextOrder = -1;
    song->nextRow = -1;
    // A pattern loop rewrites song->row midway through the channels; the copy keeps later channels
    // reading the same row.
    song->cellRow = song->row;
    bool jumpSeen = false;
    const bool linear = song->flags & 1;
    for (int ch = 0; ch < song->channelCount; ++ch) {
        Channel* channel = &blockFillerState.channels[ch];
        const PatternCell& cell = cellAt(song, song->orderPosition, song->cellRow, ch);
        const bool porta = cell.effect == 3 || cell.effect == 5;
        const bool hasNote = cell.note != 0 && cell.note != 255;
        // A tone portamento row keeps the channel's instrument and note, as it slides the sound
        // already playing.
        if (cell.instrument != 0 && !porta) channel->instrumentIndex = static_cast<uint8_t>(cell.instrument - 1);
        if (hasNote && !porta) channel->note = static_cast<uint8_t>(cell.note - 1);
        const Instrument* instrument = channelInstrument(song, channel);
        Sample* sample = channelSample(instrument, channel);

        // Taken before the row changes anything, so rowEffect can work from the earlier values.
        const int32_t volumeBefore = channel->volume;
        const int32_t periodBefore = channel->period;
        const int32_t panningBefore = channel->panning;
        // On leaving tremolo its last offset becomes part of the volume, so this must come before
        // volumeDelta is cleared.
        if (channel->lastEffect == 7 && cell.effect != 7) channel->volume += channel->volumeDelta;
        channel->lastEffect = cell.effect;
        channel->volumeDelta = 0;
        channel->updateFlags = 0;

        if (hasNote) {
            channel->realNote = static_cast<uint8_t>(cell.note + sample->relativeNote - 1);
            // Linear periods fall by 64 a semitone: cell note 49 with no relative note or finetune
            // gives realNote 48 and 7680 - 3072 = 4608.
            channel->notePeriod = linear ? 7680 - channel->realNote * 64 - sample->finetune / 2
                                         : amigaPeriod(channel->realNote, sample->finetune);
            if (!porta) channel->period = channel->notePeriod;
            channel->updateFlags = UPDATE_TRIGGER;
        }
        // Cleared before the effects, because doAutoVibrato adds to it.
        channel->periodDelta = 0;
        channel->updateFlags |= UPDATE_FREQUENCY | UPDATE_VOLUME;
        // Must come before the volume column, which then has the last word, and before keyOff is
        // set below, since the reset clears it.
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
                // The parameter's hex digits are read as decimal: 0x32 means row 32. Results above
                // 63 become row 0.
                song->nextRow = x * 10 + y > 63 ? 0 : x * 10 + y;
                // After a position jump in an earlier channel only the row changes: a jump to
                // order 5 and then a break to row 10 lead to order 5, row 10.
                if (!jumpSeen) song->nextOrder = song->orderPosition + 1;
                if (song->nextOrder >= song->songLength) song->nextOrder = 0;
                break;
            case 0xF:
                // Below 0x20 is ticks per row, from there up is tempo: 0x06 sets speed 6, 0x7D
                // sets 125 bpm.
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
                        // With y = 2 the count goes 2, 1, 0 on successive visits, so the section
                        // plays three times.
                        channel->patternLoopCount = channel->patternLoopCount == 0 ? y : channel->patternLoopCount - 1;
                        // One less than the target because songTick adds 1: a loop starting at row
                        // 16 stores 15.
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
        // Runs after rowEffect so its offset adds to the row's own, and before updateVoice, which
        // applies the final values.
        doAutoVibrato(channel, instrument);
        updateVoice(channel, sample, song);
    }
}
