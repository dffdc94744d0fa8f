// A channel's pending changes become its voice's settings at the end of every tick.
#include "music/mixer.h"
#include "music/state.h"

#include <cmath>
#include <cstdlib>

namespace {
int32_t truncateToInt(double value) {
    if (!(value > -2147483648.0)) return INT32_MIN;  // also NaN
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}
// Panning 0 is hard left, 255 hard right, as in the file format. Truncating
// integer divisions: a centred full-volume voice (127, 128) gets 63 left, 63 right.
void setGains(Voice* v) {
    v->leftGain = static_cast<int32_t>(static_cast<int64_t>(255 - v->panning) * v->volume / 255);
    v->rightGain = static_cast<int32_t>(static_cast<int64_t>(v->volume) * v->panning / 255);
}
}  // namespace

void updateVoice(Channel* channel, const Sample* sample, const Song* song) {
    Voice* v = channel->voice;
    uint8_t flags = channel->updateFlags;
    if (static_cast<int64_t>(channel->period) + channel->periodDelta == 0)
        flags &= static_cast<uint8_t>(~UPDATE_FREQUENCY);

    if (flags & UPDATE_TRIGGER) {
        if (v->sample) {
            // The old sound ramps to silence on this voice; the new one starts on the partner.
            int32_t partner = v->index < 32 ? v->index + 32 : v->index - 32;
            blockFillerState.voices[partner] = *v;
            blockFillerState.voices[partner].index = partner;
            v->volume = 0;
            v->leftGain = 0;
            v->rightGain = 0;
            channel->voice = &blockFillerState.voices[partner];
            v = channel->voice;
        }
        v->sample = sample;
        if (static_cast<uint64_t>(v->startOffset) >= static_cast<uint64_t>(sample->loopStart) + sample->loopLength)
            v->startOffset = 0;
        v->positionInt = v->startOffset;
        v->positionFrac = 0;
        v->direction = DIRECTION_FORWARD;
        v->startOffset = 0;
        v->currentLeft = 0;
        v->currentRight = 0;
        v->rampFramesLeft = 0;
    }
    if (flags & UPDATE_VOLUME) {
        // 64 x 64 x 65536 x 64 x 255 / 2^35 = 127 at full volume.
        double volume = static_cast<double>(channel->volumeDelta + channel->volume) * channel->volumeEnvelope.output *
                        channel->fadeoutVolume * song->globalVolume * 255.0 / 34359738368.0;
        v->volume = truncateToInt(volume);
        setGains(v);
    }
    if (flags & UPDATE_PANNING) {
        int32_t p =
            channel->panning + ((128 - std::abs(channel->panning - 128)) / 32) * (channel->panningEnvelope.output - 32);
        p = p < 0 ? 0 : p > 255 ? 255 : p;
        v->panning = p;
        setGains(v);
    }
    if (flags & UPDATE_FREQUENCY) {
        int32_t f;
        if (song->flags & 1) {
            // 1/768 taken as the single-precision 0.0013020834.
            double exponent = (4608.0 - channel->period + channel->periodDelta) * static_cast<double>(0.0013020834f);
            f = truncateToInt(8363.0 * std::pow(2.0, exponent));
        } else {
            f = static_cast<int32_t>(14317056LL / (static_cast<int64_t>(channel->period) + channel->periodDelta));
        }
        if (f < 100) f = 100;
        const int32_t rate = musicSetup.mixRate;
        v->stepInt = static_cast<uint32_t>(f / rate);
        v->stepFrac = static_cast<uint32_t>((static_cast<uint64_t>(f % rate) << 32) / static_cast<uint32_t>(rate));
    }
    if (flags & UPDATE_RESTART) {
        v->positionInt = 0;
        v->positionFrac = 0;
        v->startOffset = 0;
    }
}
