/*
 * Fills the shared sine table by accumulating a float angle; computing k * step instead could
 * round differently and change texels.
 */
#include "textures/sine_table.h"

#include "textures/state.h"

#include <cmath>

void buildSineTable() {
    const float step = static_cast<float>(M_PI / 1024.0);  // 0.0030679617
    float angle = 0.0f;
    for (int k = 0; k < sineTableSize; k++) {
        textureState.channelSineTable[k] = static_cast<float>(std::sin(static_cast<double>(angle)));
        angle = angle + step;
    }
}
