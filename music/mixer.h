// Voices and the mixer: updateVoice turns a channel's pending changes into a
// voice's settings at the end of every tick; mixVoices adds voices 0..63 into
// the float mix buffer; convertToPcm rounds and clips a block to 16-bit PCM.
#pragma once

#include "music/song.h"
#include "music/voice.h"

#include <cstdint>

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
