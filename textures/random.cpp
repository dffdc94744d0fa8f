#include "textures/random.h"

#include "textures/state.h"

int32_t nextRandom() {
    textureState.randomState = 0x19F12345u - textureState.randomState * 0x668A8677u;
    // Arithmetic shift of the signed word: the sign of the state is the sign of the result.
    return static_cast<int32_t>(textureState.randomState) >> 16;
}

uint32_t randomSequenceState() { return textureState.randomState; }

void setRandomSequenceState(uint32_t state) { textureState.randomState = state; }
