// Setting a channel up from a row's cell: the instrument and the sample it selects,
// the period of a note, the restart of the instrument state and the volume column.
// The row work (rows.h) and the effects (effects.h) both use these; they use
// neither.
#pragma once

#include "music/song.h"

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
