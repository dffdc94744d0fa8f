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

// Vibrato (4xy, 6xy, volume-column Bx): periodDelta from the waveform at the
// channel's vibrato position and depth; raises the frequency flag.
void doVibrato(Channel* channel);
// Moves the vibrato position on by the vibrato speed, wrapping within -32..31.
void advanceVibrato(Channel* channel);
// Tremolo (7xy): volumeDelta from the waveform at the tremolo position and depth,
// limited so that volume + volumeDelta stays in 0..64, then moves the position on;
// raises the volume flag.
void doTremolo(Channel* channel);
// Tone portamento (3xx, 5xy, volume-column Fx): moves the period toward the target
// by the portamento speed, never past it; raises the frequency flag.
void doTonePortamento(Channel* channel);
// Tremor (Txy): counts the on and off ticks; during the off ticks volumeDelta
// silences the channel. Raises the volume flag.
void doTremor(Channel* channel);
// The instrument's auto-vibrato, every tick: adds its waveform x depth, scaled by
// the sweep so far, >> 6 to periodDelta (0 at depth 0), moves its position on by
// the rate and raises the frequency flag.
void doAutoVibrato(Channel* channel, const Instrument* instrument);
// Axy with the remembered parameter: up by x if x is not 0, else down by y,
// limited to 0..64; raises the volume flag.
void volumeSlide(Channel* channel);

// Points beyond the twelve stored read as tick 0, value 0.
inline EnvelopePoint envelopePoint(const EnvelopePoint* points, int32_t index) {
    return index >= 0 && index < envelopePointsStored ? points[index] : EnvelopePoint{0, 0};
}
