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

// The instrument's part of every tick, row tick or not, before the cell's effect:
// steps the volume and the panning envelope (each if on and not finished, raising
// the volume or the panning flag), then lowers fadeoutVolume by the fadeout while
// keyOff is set (not below 0, volume flag). Auto-vibrato is not part of it: it
// adds to periodDelta, which vibrato and arpeggio replace, so it runs after the effect.
void stepEnvelopesAndFadeout(Channel* channel, const Instrument* instrument);
// One tick of one envelope along `shape`, held at a sustain point while keyOff is
// clear. Raises no update flag: stepEnvelopesAndFadeout raises the envelope's flag
// after every step.
void stepEnvelope(const Channel* channel, EnvelopeState* state, const EnvelopeShape& shape);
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
