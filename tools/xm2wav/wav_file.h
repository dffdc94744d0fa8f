// A 16-bit stereo WAV written to a temporary file beside its destination and
// renamed into place only when complete, so no half-written WAV is ever left.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct WavFile {
    std::string path;     // the destination
    std::string temporary;
    FILE* file = nullptr;
    uint32_t rate = 0;
    uint64_t frames = 0;
    bool failed = false;
};

// Creates the temporary file and writes a header; false (with a reason) on failure.
bool wavOpen(WavFile* wav, const std::string& path, uint32_t rate, std::string* reason);
// Appends interleaved left, right frames.
void wavWrite(WavFile* wav, const int16_t* frames, uint32_t count);
// Completes the header and renames the file into place; removes it on failure.
bool wavFinish(WavFile* wav, std::string* reason);
// Removes the temporary file.
void wavAbandon(WavFile* wav);

// The largest number of frames a WAV's 32-bit data size can hold.
constexpr uint64_t wavMaxFrames = (0xFFFFFFFFull - 36) / 4;
