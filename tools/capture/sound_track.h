// The production's sound for a capture: the embedded module mixed from its
// start by the live player's block filler, without a device. Sound frame k
// belongs to production time k / soundRate s, as the live music starts with the clock.
#pragma once

#include <cstdint>
#include <string>

#include "music/sound_rate.h"
#include "tools/xm2wav/wav_file.h"

// Mixes sound frames 0 .. endFrame - 1 and writes [firstFrame, endFrame) to the
// WAV, opened for endFrame - firstFrame frames, and finishes it. Stops early,
// abandoning the WAV, once an interrupt came (platform/interrupts.h). False with
// a reason.
bool writeSoundTrack(WavFile* wav, int64_t firstFrame, int64_t endFrame, std::string* reason);
