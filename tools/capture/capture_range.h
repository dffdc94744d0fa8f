// Which frames and which sound a capture of production times [from, to) holds.
// Pure arithmetic, no GL: the tool and its tests share it.
#pragma once

#include "music/sound_rate.h"

#include <cstdint>

// Sound frames per clock unit: the sound rate over hundredths of a second.
constexpr int64_t samplesPerClockUnit = soundRate / 100;

struct CaptureRange {
    int32_t from = 0;  // clock units (hundredths of a second), the first time captured
    int32_t to = 0;    // clock units, exclusive; at most the production end
    int32_t fps = 60;  // captured frames per second, 1..1000
};

// The live clock's reading n frames after `from`: from + n * 100 / fps, truncated.
int32_t frameTime(const CaptureRange& range, int64_t n);
// Frames in the range: the first n whose frameTime reaches `to` (0 when to <= from).
int64_t frameCount(const CaptureRange& range);
// Frames drawn before the range so that the simulation reaches `from` as a run
// from the start would: the m >= 0 with m * 100 / fps below from.
int64_t leadInFrames(const CaptureRange& range);
