// A 16-bit stereo WAV whose length is known before the first sample, so that it
// can stream to a pipe or a device as well as to a file: the header is written
// first and never revisited. A file target is written under a temporary name and
// moved into place only when complete (platform/files.h), so no half-written WAV
// is ever left.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <string>

struct WavFile {
    OutputFile out;
    uint64_t declared = 0;  // frames the header promises
    uint64_t frames = 0;    // frames written so far
};

// The largest number of frames a WAV's 32-bit data size can hold.
constexpr uint64_t wavMaxFrames = (0xFFFFFFFFull - 36) / 4;

// Opens the output and writes a header for `frames` frames at `rate`; false (with
// a reason naming `path`) on failure. `path` may be "-" for standard output.
bool wavOpen(WavFile* wav, const std::string& path, uint32_t rate, uint64_t frames, std::string* reason);
// The same as a scratch file beside `beside` (platformOpenScratch): finishing
// leaves it under its temporary name, wav->out.temporary, until abandoned.
bool wavOpenScratch(WavFile* wav, const std::string& beside, uint32_t rate, uint64_t frames, std::string* reason);
// Appends interleaved left, right frames (little-endian whatever the host).
void wavWrite(WavFile* wav, const int16_t* frames, uint32_t count);
// Completes the output: false with the reason (strerror and the user's name) when
// a write failed or fewer frames came than the header promised.
bool wavFinish(WavFile* wav, std::string* reason);
// Removes the temporary file; an output written in place is left as it is.
void wavAbandon(WavFile* wav);
