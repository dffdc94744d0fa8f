// The production's sound for a capture: the embedded module mixed from its
// start by the live player's block filler, without a device. Sound frame k
// belongs to production time k / 44,100 s, as the live music starts with the clock.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

// Mixes sound frames 0 .. endFrame - 1 and writes [firstFrame, endFrame) to a
// 16-bit stereo WAV at `path` (temporary name, renamed when complete). Stops
// early, leaving nothing, once `interrupted` is set. False with a reason.
bool writeSoundTrack(const std::string& path, int64_t firstFrame, int64_t endFrame,
                     const volatile std::sig_atomic_t& interrupted, std::string* reason);
