// What xm2wav does once its arguments are understood.
#pragma once

#include "music/song.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Renders the loaded song (state already reset) at the current output rate:
// `frames` frames, or one pass when frames is negative (until the order
// position first moves back to the same or an earlier entry, at most an hour).
// Returns false with a reason when the WAV cannot be written.
bool renderWav(Song* song, const std::string& path, int64_t frames, std::string* reason);

// Prints the replay state after each of `ticks` ticks. With `mix` the ticks
// come from the block filler (the voices play between them), otherwise
// songTick is called directly and nothing is mixed.
void printTrace(Song* song, int64_t ticks, bool mix, FILE* out);
