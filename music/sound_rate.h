// The production's sound rate. The player runs at any rate a caller chooses; the
// production, the shell's clock and the capture's sound track count frames at this one.
#pragma once

#include <cstdint>

constexpr int32_t soundRate = 44100;  // frames per second, 16-bit stereo
