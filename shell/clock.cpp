#include "shell/clock.h"

#include "platform/platform.h"
#include "shell/state.h"

int32_t clockNow() {
    // The product wraps in 32 bits (after about six hours), as the original counter did.
    int32_t hundredfold = static_cast<int32_t>(platformMilliseconds() * 100u);
    return hundredfold / 1000;
}

float productionTime() { return static_cast<float>(static_cast<uint32_t>(clockNow() - shellState.clockStart)); }
