// The replay's clock and its row work: tempo to frames, the tick routine, the
// order and row advance, and everything done for each channel at a row tick.
#pragma once

#include "music/song.h"

// song.bpm := bpm; framesPerTick := trunc(1000 / (bpm * 0.4) * mixRate * 0.001)
// (floor(2.5 * mixRate / bpm)), at least 1 so that time always advances.
void setBpm(Song* song, int32_t bpm);
// Advances the song by one tick: the row tick reads a row, other ticks run effects.
void songTick(Song* song);
// The row-tick work for every channel.
void processRow(Song* song);
// The replay state of module channel `channel` (0..31), as the last tick left it.
const Channel& replayChannel(int channel);
// Restarts a channel's instrument state from `sample` (volume, panning, envelopes,
// fadeout, auto-vibrato, tremor; vibrato and tremolo positions unless kept).
void resetChannel(Channel* channel, const Sample* sample);
// The row-tick meaning of a volume-column byte.
void applyVolumeColumn(Channel* channel, uint8_t byte);
// Amiga period of a 0-based note with a finetune; 1712 for note 48, finetune 0.
int32_t amigaPeriod(int32_t note, int32_t finetune);

// The instrument and the sample a channel's instrument index and note select:
// emptyInstrument and emptySample when there is none.
const Instrument* channelInstrument(const Song* song, const Channel* channel);
Sample* channelSample(const Instrument* instrument, const Channel* channel);
// True for the shared empty sample that stands in for a missing one.
bool isEmptySample(const Sample* sample);
