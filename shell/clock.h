// The production clock, in hundredths of a second ("clock units"). Its origin is
// shellState.clockStart (shell/state.h), clockNow() at the very end of start-up.
#pragma once

#include <cstdint>

// Milliseconds since process start × 100 / 1000 in 32-bit integer arithmetic.
int32_t clockNow();
// clockNow() − clockStart as an unsigned 32-bit count, in float clock units.
float productionTime();
