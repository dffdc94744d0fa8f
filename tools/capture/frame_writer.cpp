/*
 * Passes drawn frames from the drawing thread to one worker thread and sends the emptied buffers
 * back. A buffer leaves the pool in take(), joins the queue in hand(), and run() returns it once
 * composed, before the slower encoding and writing. One mutex guards pool, queue and flags while
 * both threads run, and one condition variable serves both directions. A failed write ends the
 * worker and wakes take() with an empty buffer; finish() then gives the reason.
 */
#include "tools/capture/frame_writer.h"

#include "platform/files.h"
#include "tools/capture/png_file.h"

#include <cstdio>

namespace {

// Three frames in flight: one being filled, one being written, one waiting
// between them, which keeps both sides busy without holding much memory.
constexpr int poolSize = 3;

}  // namespace

FrameWriter::FrameWriter(const PictureLayout& layout, const std::string& framesDir, FfmpegPipe* video)
    : layout(layout), framesDir(framesDir), video(video) {
    for (int k = 0; k < poolSize; ++k)
        free.emplace_back(static_cast<size_t>(layout.drawnWidth()) * layout.drawnHeight() * 4);
    // Started last, because run() uses the lock, the queue and the layout at once.
    worker = std::thread([this] { run(); });
}

FrameWriter::~FrameWriter() { abandon(); }

std::vector<uint8_t> FrameWriter::take() {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [this] { return failed || !free.empty(); });
    if (failed) return {};
    std::vector<uint8_t> buffer = std::move(free.back());
    free.pop_back();
    return buffer;
}

void FrameWriter::hand(int64_t n, std::vector<uint8_t> drawn) {
    {
        std::lock_guard<std::mutex> held(lock);
        waiting.emplace_back(n, std::move(drawn));
    }
    changed.notify_all();
}

bool FrameWriter::finish(std::string* why) {
    {
        std::lock_guard<std::mutex> held(lock);
        closing = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    // Read without the lock: the join has ended the only other thread that touches these.
    if (failed) *why = reason;
    return !failed;
}

void FrameWriter::abandon() {
    {
        std::lock_guard<std::mutex> held(lock);
        closing = true;
        waiting.clear();
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

void FrameWriter::run() {
    std::vector<uint8_t> rgb(static_cast<size_t>(layout.width) * layout.height * 3);
    for (;;) {
        std::pair<int64_t, std::vector<uint8_t>> frame;
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [this] { return closing || !waiting.empty(); });
            // Closing alone does not end the loop: finish() leaves the queue to be drained first,
            // while abandon() has emptied it.
            if (waiting.empty()) return;
            frame = std::move(waiting.front());
            waiting.pop_front();
        }
        composeFrame(layout, frame.second.data(), rgb.data());
        {
            std::lock_guard<std::mutex> held(lock);
            // The pixels now live in rgb, so the drawing can refill this buffer during the
            // encoding.
            free.push_back(std::move(frame.second));
        }
        changed.notify_all();
        std::string why;
        if (!framesDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame.first));
            const std::vector<uint8_t> png = encodePng(rgb.data(), layout.width, layout.height, PngPacking::Fast);
            if (png.empty())
                why = "out of memory encoding " + framesDir + name;
            else if (!platformWriteWholeOutput(framesDir + name, png.data(), png.size(), &why) && why.empty())
                why = "cannot write " + framesDir + name;
        }
        // Skipped when the PNG failed, so the first reason is kept.
        if (why.empty() && video && !ffmpegWriteFrame(video, rgb.data(), rgb.size()))
            why = "ffmpeg stopped reading frames";
        if (!why.empty()) {
            std::lock_guard<std::mutex> held(lock);
            failed = true;
            reason = why;
            waiting.clear();
            changed.notify_all();
            return;
        }
    }
}
