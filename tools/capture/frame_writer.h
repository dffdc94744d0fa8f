// The frames' second half, on a thread of its own so that drawing goes on
// meanwhile: each drawn frame is composed (picture.h), written as a PNG and
// handed to ffmpeg, in order. The drawing side takes a buffer, fills it with the
// drawn pixels and hands it over; buffers go round a small pool, so the drawing
// waits only when the writer is that many frames behind.
#pragma once

#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/picture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    // framesDir empty: no PNGs; video null: no video.
    FrameWriter(const PictureLayout& layout, const std::string& framesDir, FfmpegPipe* video);
    ~FrameWriter();  // abandons what waits
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // A buffer of drawnWidth x drawnHeight x 4 bytes; empty once a write has failed.
    std::vector<uint8_t> take();
    // Frame n's drawn pixels, from take().
    void hand(int64_t n, std::vector<uint8_t> drawn);
    // Writes what waits and stops; false with the first failure's reason.
    bool finish(std::string* reason);
    // Stops at once; what waits is not written.
    void abandon();

private:
    void run();

    const PictureLayout layout;
    const std::string framesDir;
    FfmpegPipe* const video;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::pair<int64_t, std::vector<uint8_t>>> waiting;
    std::vector<std::vector<uint8_t>> free;
    bool closing = false, failed = false;
    std::string reason;
    std::thread worker;
};
