#include "tools/capture/ffmpeg_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

bool ffmpegStart(FfmpegPipe* pipe, const std::string& path, const VideoContainer& container, const std::string& wavPath,
                 int width, int height, int fps, std::string* reason) {
    if (!platformOpenOutput(&pipe->out, path, reason)) return false;
    const bool inPlace = pipe->out.inPlace;
    constexpr int outputDescriptor = 3;  // ffmpeg's "pipe:3" in place

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        *reason = std::string("cannot make a pipe: ") + std::strerror(errno);
        ffmpegAbandon(pipe);
        return false;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(fps);
    // Frames set the video's length; the sound is as long as the range. The preset
    // superfast at CRF 16 matched medium at CRF 18 in PSNR and SSIM on the
    // production's frames, for a quarter of the encoding time and a larger file.
    std::vector<std::string> arguments = {
        "ffmpeg",   "-hide_banner", "-loglevel", "error",     "-nostats",   "-y",  "-f",         "rawvideo",
        "-pix_fmt", "rgb24",        "-s",        size,        "-framerate", rate,  "-i",         "pipe:0",
        "-f",       "wav",          "-i",        wavPath,     "-map",       "0:v", "-map",       "1:a",
        "-c:v",     "libx264",      "-preset",   "superfast", "-crf",       "16",  "-profile:v", "high",
        "-pix_fmt", "yuv420p",      "-c:a",      "aac",       "-b:a",       "192k"};
    // An ISO media file keeps its index at the end unless told: up front for a file
    // (it plays while it loads), in fragments for a stream that cannot seek back.
    if (container.movFlags) {
        arguments.push_back("-movflags");
        arguments.push_back(inPlace ? "frag_keyframe+empty_moov" : "+faststart");
    }
    arguments.push_back("-f");
    arguments.push_back(container.format);
    arguments.push_back(inPlace ? "pipe:" + std::to_string(outputDescriptor) : pipe->out.temporary);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    if (inPlace) posix_spawn_file_actions_adddup2(&actions, fileno(pipe->out.stream), outputDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: a Ctrl-C at the terminal reaches only us, and we stop ffmpeg ourselves.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int failure = posix_spawnp(&pipe->pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[0]);
    if (failure != 0) {
        close(ends[1]);
        pipe->pid = -1;
        *reason = std::string("cannot start ffmpeg: ") + std::strerror(failure);
        ffmpegAbandon(pipe);
        return false;
    }
    pipe->input = ends[1];
    return true;
}

bool ffmpegWriteFrame(FfmpegPipe* pipe, const uint8_t* rgb, size_t bytes) {
    size_t done = 0;
    while (!pipe->failed && done < bytes) {
        // A write may take only part of the frame, so the loop resumes at done.
        const ssize_t n = write(pipe->input, rgb + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            pipe->failed = true;  // ffmpeg has gone (EPIPE: the caller ignores SIGPIPE)
        else
            done += static_cast<size_t>(n);
    }
    return !pipe->failed;
}

bool ffmpegFinish(FfmpegPipe* pipe, std::string* reason) {
    // Closing comes before waiting, because ffmpeg finishes only once its input ends.
    close(pipe->input);
    pipe->input = -1;
    const int status = waitFor(pipe->pid);
    pipe->pid = -1;
    if (pipe->failed || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *reason = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "ffmpeg cannot be run" : "ffmpeg failed";
        ffmpegAbandon(pipe);
        return false;
    }
    return platformFinishOutput(&pipe->out, reason);
}

void ffmpegAbandon(FfmpegPipe* pipe) {
    if (pipe->input >= 0) close(pipe->input);
    pipe->input = -1;
    // The test matters: kill with 0 or -1 would signal whole groups of processes. Waiting lets
    // ffmpeg stop before its output is discarded.
    if (pipe->pid > 0) {
        kill(pipe->pid, SIGTERM);
        waitFor(pipe->pid);
    }
    pipe->pid = -1;
    platformAbandonOutput(&pipe->out);
}
