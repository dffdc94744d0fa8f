// The replay's clock and its row work: tempo to frames, the tick routine, the
// order and row advance, and everything done for each channel at a row tick.
#pragma once

#include "music/song.h"

// song.bpm := bpm; framesPerTick := trunc(1000 / (bpm * 0.4) * mixRate * 0.001)
// (floor(2.5 * mixRate / bpm)), at least 1 so that time always advances.
void setBpm(Song* song, int32_t bpm);
// Advances the song by one tick: the row tick reads a row, other ticks run effects.
void songTick(Song* song);
// The row-tick work for every channel.
void processRow(Song* song);
// The replay state of module channel `channel` (0..31), as the last tick left it.
const Channel& replayChannel(int channel);
