// Voices and the mixer: updateVoice turns a channel's pending changes into a
// voice's settings at the end of every tick; mixVoices adds voices 0..63 into
// the float mix buffer; convertToPcm rounds and clips a block to 16-bit PCM.
#pragma once

#include "music/song.h"

#include <cstdint>

enum : int32_t { DIRECTION_FORWARD = 1, DIRECTION_BACKWARD = 2 };

struct Voice {
    int32_t index;    // own position in the voice table
    int32_t volume;   // channel's final volume, 0..127 in normal use
    int32_t panning;  // 0..255; 0 is hard left, 255 hard right
    uint32_t startOffset;  // frame at which the next trigger starts (9xx)
    const Sample* sample;  // none: the voice is not mixed
    int32_t leftGain;   // (255 - panning) * volume / 255
    int32_t rightGain;  // volume * panning / 255
    // Play position in sample frames, 32.32 fixed point. The integer part is
    // read as signed: a ping-pong loop starting at frame 0 may reflect to just
    // before frame 0, and that frame reads frame 0.
    uint32_t positionInt, positionFrac;
    uint32_t stepInt, stepFrac;  // frames per output frame, 32.32
    int32_t direction;           // DIRECTION_*
    int32_t lastLeftGain, lastRightGain;  // gains when the running ramp was decided
    int32_t currentLeft, currentRight;    // gains actually applied, x 256
    float leftRampStep, rightRampStep;    // applied gain change per frame, in full scale (gain / 255)
    int32_t rampFramesLeft;
};

constexpr int voiceTableSize = 256;
constexpr int mixedVoices = 64;  // channel n uses voices n and n + 32

// The voice table and the output constants (mixRate, rampFrames) are the player's
// own (music/state.h).

// A voice's place in the voice table, 0..255.
int voiceNumber(const Voice* voice);

// Applies channel.updateFlags to channel.voice: trigger (on the partner voice when
// the current one still sounds), volume, panning, frequency, restart.
void updateVoice(Channel* channel, const Sample* sample, const Song* song);
// Adds `frames` output frames of voices 0..63 to `output` (interleaved left, right).
// Never reads outside a sample's data and always returns.
void mixVoices(float* output, int32_t frames);
// Writes 2 * frames values: each float rounded to nearest (ties to even), clipped to 16 bits.
void convertToPcm(int16_t* destination, const float* source, int32_t frames);
