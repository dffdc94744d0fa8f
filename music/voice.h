// A voice: one sample playing at a position, step and pair of gains, as the mixer
// reads it and updateVoice sets it. A record only; the voice table is the block
// filler's (music/state.h), the routines are in mixer.h.
#pragma once

#include "music/song.h"

#include <cstdint>

enum : int32_t { DIRECTION_FORWARD = 1, DIRECTION_BACKWARD = 2 };

struct Voice {
    int32_t index;         // own position in the voice table
    int32_t volume;        // channel's final volume, 0..127 in normal use
    int32_t panning;       // 0..255; 0 is hard left, 255 hard right
    uint32_t startOffset;  // frame at which the next trigger starts (9xx)
    const Sample* sample;  // none: the voice is not mixed
    int32_t leftGain;      // (255 - panning) * volume / 255
    int32_t rightGain;     // volume * panning / 255
    // Play position in sample frames, 32.32 fixed point. The integer part is
    // read as signed: a ping-pong loop starting at frame 0 may reflect to just
    // before frame 0, and that frame reads frame 0.
    uint32_t positionInt, positionFrac;
    uint32_t stepInt, stepFrac;           // frames per output frame, 32.32
    int32_t direction;                    // DIRECTION_*
    int32_t lastLeftGain, lastRightGain;  // gains when the running ramp was decided
    int32_t currentLeft, currentRight;    // gains actually applied, x 256
    float leftRampStep, rightRampStep;    // applied gain change per frame, in full scale (gain / 255)
    int32_t rampFramesLeft;
};

constexpr int voiceTableSize = 256;
constexpr int mixedVoices = 64;  // channel n uses voices n and n + 32
