// A video (MP4, Matroska or QuickTime) made by Debian's ffmpeg: raw RGB frames on its standard input, the
// sound from a finished WAV, H.264 and AAC out to the user's output
// (platform/files.h): a file is written under a temporary name and moved into
// place only when ffmpeg succeeded; a FIFO or a device is handed to ffmpeg as an
// open descriptor and gets a fragmented MP4, which needs no seeking back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "tools/capture/video_container.h"

struct FfmpegPipe {
    OutputFile out;  // what ffmpeg writes: the temporary file by name, or the FIFO or device by descriptor
    pid_t pid = -1;
    int input = -1;  // our end of ffmpeg's standard input
    bool failed = false;
};

// Starts ffmpeg for width x height frames at fps with the WAV's sound, into the
// container (a FIFO or device gets it fragmented where the container needs that);
// false with a reason when the output or the process cannot be made.
bool ffmpegStart(FfmpegPipe* pipe, const std::string& path, const VideoContainer& container, const std::string& wavPath,
                 int width, int height, int fps, std::string* reason);
// Hands ffmpeg one frame of width x height x 3 bytes, rows from the top; false once ffmpeg has gone.
bool ffmpegWriteFrame(FfmpegPipe* pipe, const uint8_t* rgb, size_t bytes);
// Ends the input, waits for ffmpeg and renames its output into place; removes it on failure.
bool ffmpegFinish(FfmpegPipe* pipe, std::string* reason);
// Stops ffmpeg and removes its output.
void ffmpegAbandon(FfmpegPipe* pipe);
