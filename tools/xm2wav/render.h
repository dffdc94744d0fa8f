// What xm2wav does once its arguments are understood.
#pragma once

#include "music/song.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One pass of the loaded song (state just reset) in frames at the current output
// rate: until the order position first moves back to the same or an earlier
// entry, found by running the ticks alone, without mixing. -1 when the pass does
// not end within `limit` frames. Moves the replay state: reset it before rendering.
int64_t passFrames(Song* song, int64_t limit);

// Renders exactly `frames` frames of the current song (state already reset) at the
// current output rate to `path` ("-": standard output). False with a reason when
// the WAV cannot be written, or with "interrupted" once a signal came (nothing is
// left behind then).
bool renderWav(const std::string& path, int64_t frames, std::string* reason);

// Prints the replay state after each of `ticks` ticks. With `mix` the ticks
// come from the block filler (the voices play between them), otherwise
// songTick is called directly and nothing is mixed.
void printTrace(Song* song, int64_t ticks, bool mix, FILE* out);
