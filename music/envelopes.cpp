// Volume and panning envelopes: 16.16 fixed-point values stepped once per tick,
// with sustain (held until key-off) and loop (the loop test comes first); and the
// fadeout after key-off, which runs beside them on every tick.
#include "music/effects.h"

#include <cstdint>

namespace {
// (b - a) * 65536 / span in 32-bit results; the 64-bit product keeps malformed
// point values (up to 65535) from overflowing.
int32_t slope(const EnvelopePoint& a, const EnvelopePoint& b) {
    int32_t span = b.tick - a.tick;
    if (span == 0) return 0;
    return static_cast<int32_t>((static_cast<int64_t>(b.value - a.value) * 65536) / span);
}
int32_t fixed(uint16_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) << 16); }
}  // namespace

void stepEnvelope(const Channel* channel, EnvelopeState* state, const EnvelopeShape& shape) {
    const EnvelopePoint* points = shape.points;
    if (state->pointIndex < shape.pointCount && state->tick == envelopePoint(points, state->pointIndex).tick) {
        if ((shape.flags & ENV_LOOP) && state->pointIndex == shape.loopEnd) {
            state->pointIndex = shape.loopStart;
            state->tick = envelopePoint(points, shape.loopStart).tick;
        }
        const EnvelopePoint here = envelopePoint(points, state->pointIndex);
        if (state->pointIndex == shape.pointCount - 1) {
            state->output = here.value;
            state->finished = 1;
            return;
        }
        if ((shape.flags & ENV_SUSTAIN) && state->pointIndex == shape.sustain && !channel->keyOff) {
            state->output = here.value;
            return;
        }
        state->increment = slope(here, envelopePoint(points, state->pointIndex + 1));
        state->value = fixed(here.value);
        state->pointIndex += 1;
    } else if (state->pointIndex < shape.pointCount) {
        state->value =
            static_cast<int32_t>(static_cast<uint32_t>(state->value) + static_cast<uint32_t>(state->increment));
    }
    state->output = state->value >> 16;
    state->tick += 1;
}

void stepEnvelopesAndFadeout(Channel* channel, const Instrument* instrument) {
    if ((instrument->volumeEnvelope.flags & ENV_ON) && !channel->volumeEnvelope.finished) {
        stepEnvelope(channel, &channel->volumeEnvelope, instrument->volumeEnvelope);
        channel->updateFlags |= UPDATE_VOLUME;
    }
    if ((instrument->panningEnvelope.flags & ENV_ON) && !channel->panningEnvelope.finished) {
        stepEnvelope(channel, &channel->panningEnvelope, instrument->panningEnvelope);
        channel->updateFlags |= UPDATE_PANNING;
    }
    if (channel->keyOff) {
        channel->fadeoutVolume -= instrument->fadeout;
        if (channel->fadeoutVolume < 0) channel->fadeoutVolume = 0;
        channel->updateFlags |= UPDATE_VOLUME;
    }
}

void setEnvelopePosition(Channel* channel, const Instrument* instrument, int32_t position) {
    const EnvelopePoint* points = instrument->volumeEnvelope.points;
    const int32_t count = instrument->volumeEnvelope.pointCount;
    EnvelopeState& state = channel->volumeEnvelope;
    int32_t i = 0;
    while (i < count - 1 && position > envelopePoint(points, i + 1).tick) i += 1;
    if (i >= count - 1) {
        state.pointIndex = i;
        state.output = envelopePoint(points, count - 1).value;
        state.finished = 1;
        return;
    }
    const EnvelopePoint a = envelopePoint(points, i), b = envelopePoint(points, i + 1);
    state.finished = 0;
    state.tick = position;
    state.increment = slope(a, b);
    state.pointIndex = i + 1;
    // Wrapping 32-bit arithmetic: malformed points (ticks out of order, values
    // above 64) may overflow; valid envelopes never do.
    const uint32_t offset = static_cast<uint32_t>(static_cast<int64_t>(position - a.tick) * state.increment);
    state.value = static_cast<int32_t>(static_cast<uint32_t>(fixed(a.value)) + offset);
    state.output = state.value >> 16;
}
