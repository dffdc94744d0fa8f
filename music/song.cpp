// Bounded reads of a song's patterns, shared by the row work and the tick effects.
#include "music/song.h"

namespace {
// Order positions become patterns in patternAt, whose checks the other two lookups build on. A
// failed cell lookup returns a reference to this one shared zero cell, so callers read it like any
// other.
const PatternCell noCell = {};
}  // namespace

const Pattern* patternAt(const Song* song, int32_t orderPosition) {
    if (orderPosition < 0 || orderPosition > 255) return nullptr;
    int32_t number = song->orderTable[orderPosition];
    if (number >= song->allocatedPatterns || !song->patterns) return nullptr;
    return &song->patterns[number];
}

const PatternCell& cellAt(const Song* song, int32_t orderPosition, int32_t row, int32_t channel) {
    const Pattern* pattern = patternAt(song, orderPosition);
    if (!pattern || row < 0 || row >= pattern->rowCount || channel < 0 || channel >= song->channelCount) return noCell;
    // With 8 channels, row 2, channel 3 is index 2 * 8 + 3 = 19, held only when storedCells
    // exceeds 19.
    int64_t index = static_cast<int64_t>(row) * song->channelCount + channel;
    return index < pattern->storedCells ? pattern->cells[index] : noCell;
}

int32_t rowCountAt(const Song* song, int32_t orderPosition) {
    const Pattern* pattern = patternAt(song, orderPosition);
    return pattern ? pattern->rowCount : 64;
}
