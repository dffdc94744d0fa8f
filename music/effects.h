// What changes a channel from tick to tick: the effects at the row tick and on
// the other ticks, envelopes, fadeout, auto-vibrato, vibrato, tremolo, tone
// portamento and tremor.
#pragma once

#include "music/song.h"

// The work on every tick that is not a row tick, for every channel.
void processTickEffects(Song* song);
// The row-tick action of the cell's effect (all but B, D, E6, EE and F, which
// the row advance itself handles).
void rowEffect(Song* song, Channel* channel, const PatternCell& cell, Sample* sample, const Instrument* instrument,
               int32_t volumeBefore, int32_t periodBefore, int32_t panningBefore);

// One tick of one envelope; `flag` is the update flag it raises.
void stepEnvelope(Channel* channel, EnvelopeState* state, const EnvelopePoint* points, uint8_t pointCount,
                  uint8_t type, uint8_t sustain, uint8_t loopStart, uint8_t loopEnd, uint8_t flag);
// Lxx: moves the volume envelope to tick `position`.
void setEnvelopePosition(Channel* channel, const Instrument* instrument, int32_t position);

void doVibrato(Channel* channel);
void advanceVibrato(Channel* channel);
void doTremolo(Channel* channel);
void doTonePortamento(Channel* channel);
void doTremor(Channel* channel);
void doAutoVibrato(Channel* channel, const Instrument* instrument);
void volumeSlide(Channel* channel);

// Points beyond the twelve stored read as tick 0, value 0.
inline EnvelopePoint envelopePoint(const EnvelopePoint* points, int32_t index) {
    return index >= 0 && index < envelopePointsStored ? points[index] : EnvelopePoint{0, 0};
}
