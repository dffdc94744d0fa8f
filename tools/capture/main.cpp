// isoline-capture: the whole production drawn offscreen at a fixed frame rate,
// with its music mixed by the live player's block filler, to PNG frames, an MP4
// or a WAV.
#include "isoline_version.h"
#include "tools/capture/capture_range.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/frame_writer.h"
#include "tools/capture/picture.h"
#include "tools/capture/sound_track.h"
#include "tools/capture/video_container.h"
#include "tools/xm2wav/wav_file.h"

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/interrupts.h"
#include "platform/seconds.h"
#include "render/frame_readback.h"
#include "render/render.h"
#include "script/production_script.h"
#include "shell/production.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char* usageText =
    "usage: isoline-capture [--frames DIR] [--out FILE.mp4] [--wav FILE] [--timings FILE]\n"
    "                       [--fps N] [--size WxH] [--supersample N] [--from S] [--to S]\n"
    "                       [--renderer gl11|gles3] [--overwrite]\n"
    "       isoline-capture --help | --version\n";

const char* helpText =
    "Runs the production offscreen (no display needed) at a fixed frame rate and\n"
    "writes what it shows and plays. At least one output is needed.\n"
    "\n"
    "  --frames DIR    one PNG per frame, DIR/frame-000000.png on (DIR is created,\n"
    "                  its parent must exist)\n"
    "  --out FILE      a video (H.264 and AAC) made by ffmpeg, with the music; the\n"
    "                  extension chooses the container: .mp4, .mkv or .mov\n"
    "  --wav FILE      the music of the range alone, 16-bit stereo at 44,100 Hz\n"
    "                  ('-': standard output)\n"
    "  --timings FILE  per frame: number, time, CPU and wall milliseconds of the\n"
    "                  frame's drawing (renderFrame and the GL work it queued,\n"
    "                  up to glFinish) and of the pixel read-back ('-': standard output);\n"
    "                  the drawing is then waited for, which the other outputs avoid\n"
    "  --fps N         frames per second, 1..1000 (default 60)\n"
    "  --size WxH      frame size in pixels, 16..8192 each (default 640x480;\n"
    "                  even numbers for --out); the picture keeps its 4:3 shape,\n"
    "                  centred between black bars in a frame of another shape\n"
    "  --supersample N draws the picture at N times its width and height, 1..4\n"
    "                  (default 1), and averages each N x N block in linear light\n"
    "  --from S        first second captured (default 0)\n"
    "  --to S          end of the capture in seconds, at most the production end\n"
    "                  (default: the production end, 173.76)\n"
    "                  Seconds are decimal with up to two decimals: 12, 12.5, 0.07\n"
    "  --renderer R    what draws: gl11, the GL 1.1 calls (the default), or gles3,\n"
    "                  shaders on a GL ES 3.0 context (the browser's backend)\n"
    "  --overwrite     replace outputs that exist: files, and frames in a DIR that\n"
    "                  holds anything; without it they are refused\n"
    "\n"
    "Frame n is drawn at the time the live clock would read n frames after --from:\n"
    "from + n * 100 / fps hundredths, truncated. Sparks, chains and the trail move\n"
    "once per frame, so the run always starts at 0: frames before --from are\n"
    "stepped at the same rate without drawing (only what keeps state between\n"
    "frames runs), and a range holds the same frames as the whole capture whenever\n"
    "--from falls on a frame time. Two captures of the\n"
    "same range are byte for byte the same. Sound frame k is production time\n"
    "k / 44,100 s; the music starts with the clock.\n"
    "\n"
    "Every output is checked before the work starts: one that exists is refused\n"
    "without --overwrite, and two outputs on one file always (by any name: a link or\n"
    "a hard link too). A file is written under a temporary name beside it (beside a\n"
    "link's target) and moved into place when complete; a FIFO or a device is\n"
    "written directly and never replaced (--out then gets a fragmented MP4 when its\n"
    "name has none of the extensions). Ctrl-C, SIGTERM and SIGHUP remove what is\n"
    "unfinished. Progress goes to standard error: the frames stepped before --from,\n"
    "then the frames captured.\n"
    "Exit status: 0 done, 1 usage error, 2 nothing can be drawn or played (no\n"
    "offscreen GL, a drawing larger than it takes, start-up failed), 3 an output\n"
    "cannot or may not be written, 129/130/143 interrupted by SIGHUP/SIGINT/SIGTERM.\n";

// Called after the arguments are parsed and before checkOutputs() can create a folder. From then
// on an interruption is noticed by polling interrupted(), so the run leaves through fail() and its
// clean-up.
void catchInterrupts() {
    platformCatchInterrupts();
    // A vanished ffmpeg or reader shows as a failed write, not as a dead capture.
    std::signal(SIGPIPE, SIG_IGN);
}

bool interrupted() { return platformInterruption() != 0; }

// Returns the exit status 1, so that parseArguments() can report and leave in one statement.
int usage(const std::string& message) {
    std::fprintf(stderr, "isoline-capture: %s\n%s", message.c_str(), usageText);
    return 1;
}

struct Options {
    CaptureRange range;
    bool toGiven = false;
    bool overwrite = false;
    int width = 640;
    int height = 480;
    int supersample = 1;
    RenderBackend renderer = RenderBackend::Gl11;
    std::string framesDir, outPath, wavPath, timingsPath;
};

// Accepts a decimal number that fills the whole text and lies in low..high; *value is left alone
// otherwise. "60fps" fails because strtol stops at the f, and an empty text because nothing was
// consumed.
bool parseWhole(const char* text, long low, long high, int* value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || v < low || v > high) return false;
    *value = static_cast<int>(v);
    return true;
}

// Splits at the first x: "640x480" gives 640 and 480. "640x480x2" is refused because "480x2" is no
// whole number, and "x480" because its first half is empty. The width may already be stored when
// the height fails, so the caller must not go on with the sizes after false.
bool parseSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseWhole(text.substr(0, x).c_str(), 16, 8192, width) &&
           parseWhole(text.substr(x + 1).c_str(), 16, 8192, height);
}

// A FIFO, device or standard output: written directly, never replaced.
bool outputWrittenInPlace(const std::string& name) {
    if (name == "-") return true;
    struct stat info;
    return stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Returns -1 when the arguments are good, else the exit status to leave with.
int parseArguments(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usageText, stdout);
            std::fputs("\n", stdout);
            std::fputs(helpText, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("isoline-capture %s\n", ISOLINE_VERSION);
            return 0;
        }
        if (a == "--overwrite") {
            o->overwrite = true;
            continue;
        }
        if (a != "--frames" && a != "--out" && a != "--wav" && a != "--timings" && a != "--fps" && a != "--size" &&
            a != "--supersample" && a != "--from" && a != "--to" && a != "--renderer")
            return usage("unknown argument " + a);
        if (i + 1 >= argc) return usage(a + " needs a value");
        const char* value = argv[++i];
        if (a == "--frames") {
            o->framesDir = value;
        } else if (a == "--out") {
            o->outPath = value;
        } else if (a == "--wav") {
            o->wavPath = value;
        } else if (a == "--timings") {
            o->timingsPath = value;
        } else if (a == "--fps") {
            if (!parseWhole(value, 1, 1000, &o->range.fps)) return usage("--fps needs a whole number from 1 to 1000");
        } else if (a == "--size") {
            if (!parseSize(value, &o->width, &o->height))
                return usage("--size needs WIDTHxHEIGHT, each from 16 to 8192 (e.g. 640x480)");
        } else if (a == "--renderer") {
            if (std::strcmp(value, "gl11") == 0)
                o->renderer = RenderBackend::Gl11;
            else if (std::strcmp(value, "gles3") == 0)
                o->renderer = RenderBackend::Gles3;
            else
                return usage("--renderer needs gl11 or gles3");
        } else if (a == "--supersample") {
            if (!parseWhole(value, 1, 4, &o->supersample))
                return usage("--supersample needs a whole number from 1 to 4");
        } else if (a == "--from" || a == "--to") {
            const int32_t end = static_cast<int32_t>(productionEnd());
            int32_t units = 0;
            if (!parseSeconds(value, &units) || (a == "--from" ? units >= end : units == 0 || units > end))
                return usage(a + " needs seconds from " +
                             (a == "--from" ? "0 to " + secondsText(end - 1) : "0.01 to " + secondsText(end)) +
                             " in whole hundredths (e.g. 12.34)");
            if (a == "--from") {
                o->range.from = units;
            } else {
                o->range.to = units;
                o->toGiven = true;
            }
        }
    }
    if (o->framesDir.empty() && o->outPath.empty() && o->wavPath.empty() && o->timingsPath.empty())
        return usage("nothing to write: give --frames, --out, --wav or --timings");
    if (!o->toGiven) o->range.to = static_cast<int32_t>(productionEnd());
    if (o->range.from >= o->range.to) return usage("--from must be before --to");
    if (o->outPath == "-") return usage("--out cannot be standard output; name a file, a FIFO or a device");
    if (o->framesDir == "-") return usage("--frames needs a folder");
    if (o->wavPath == "-" && o->timingsPath == "-") return usage("only one of --wav and --timings can be '-'");
    if (!o->outPath.empty() && !containerForName(o->outPath) && !outputWrittenInPlace(o->outPath))
        return usage("--out " + o->outPath + ": name a video file ending in " + containerExtensions() +
                     " (the extension chooses the container)");
    if (!o->outPath.empty() && (o->width % 2 || o->height % 2))
        return usage("--out needs an even width and height (the video is 4:2:0)");
    return -1;
}

// Reads the given clock as seconds. CLOCK_MONOTONIC serves for wall time, as setting the system
// date does not move it; CLOCK_PROCESS_CPUTIME_ID adds up the threads of this process, so CPU time
// can exceed wall time, and leaves out ffmpeg, which is a process of its own.
double seconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames done and the time left of one phase (the frames stepped before --from,
// then the frames captured), on one line redrawn in place on a terminal. Each
// phase counts and paces its own frames: a stepped frame costs a fraction of a
// drawn one, so a pace over both would promise what the drawing cannot keep.
struct Progress {
    std::string label;  // "frame", or "stepping to S s: frame" before --from
    int64_t total = 0;
    // A negative lastShown means nothing has been shown yet, which lets the first call through at
    // once.
    double started = 0, lastShown = -1;
    bool terminal = false;
};

void startPhase(Progress* p, const std::string& label, int64_t total) {
    p->label = label;
    p->total = total;
    p->started = seconds(CLOCK_MONOTONIC);
    p->lastShown = -1;
}

void showProgress(Progress* p, int64_t done) {
    const double now = seconds(CLOCK_MONOTONIC);
    const double interval = p->terminal ? 0.5 : 10.0;
    if (done < p->total && p->lastShown >= 0 && now - p->lastShown < interval) return;
    p->lastShown = now;
    const double elapsed = now - p->started;
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const long left = rate > 0 ? static_cast<long>(static_cast<double>(p->total - done) / rate + 0.5) : 0;
    std::fprintf(stderr, "%sisoline-capture: %s %lld/%lld, %.1f frames/s, about %ld min %02ld s left%s",
                 p->terminal ? "\r" : "", p->label.c_str(), static_cast<long long>(done),
                 static_cast<long long>(p->total), rate, left / 60, left % 60, p->terminal ? "   " : "\n");
}

// The outputs of a run, so that an interruption or failure can take back what is unfinished.
struct Outputs {
    FfmpegPipe video;
    // True from a successful ffmpegStart() until the video is finished or abandoned, so that
    // ffmpeg is stopped at most once.
    bool videoOpen = false;
    WavFile soundForVideo;  // a scratch WAV for ffmpeg when --wav is not given
};

// Runs after success as well as after failure, and twice when fail() came before the call in
// main(). ffmpeg is stopped first because it may still be reading the scratch sound that is
// dropped next.
void abandon(Outputs* outputs) {
    if (outputs->videoOpen) ffmpegAbandon(&outputs->video);
    outputs->videoOpen = false;
    wavAbandon(&outputs->soundForVideo);
}

// Cleans up, reports and returns the exit status. An interruption outranks the failure it was
// called for: the given status and message are then dropped for the signal's own status, as a
// write may have failed only because the run was being stopped.
int fail(Outputs* outputs, int status, const std::string& message) {
    abandon(outputs);
    if (interrupted()) {
        if (isatty(2)) std::fputs("\n", stderr);  // below the progress line
        std::fputs("isoline-capture: interrupted; unfinished files removed\n", stderr);
        return platformInterruptedStatus();
    }
    if (isatty(2)) std::fputs("\n", stderr);
    std::fprintf(stderr, "isoline-capture: %s\n", message.c_str());
    return status;
}

// Every output is looked at before the work starts, so a bad name costs no
// rendering: -1 when all can be written, else the exit status. *madeFolder tells
// whether the --frames folder was made here (a failed run takes it back).
int checkOutputs(const Options& o, bool* madeFolder) {
    std::string reason;
    const std::string firstFrame = o.framesDir.empty() ? "" : o.framesDir + "/frame-000000.png";
    const struct {
        const char* option;
        const std::string& name;
    } outputs[] = {{"--wav", o.wavPath}, {"--timings", o.timingsPath}, {"--out", o.outPath}, {"--frames", firstFrame}};
    for (const auto& output : outputs) {
        if (output.name.empty() || outputWrittenInPlace(output.name)) continue;
        // ffmpeg reads the --wav file while it writes --out, and any two outputs on
        // one file would leave only the last: the same file under two options is refused.
        for (const auto& other : outputs) {
            if (&other != &output && !other.name.empty() && platformSameFile(output.name, other.name)) {
                std::fprintf(stderr, "isoline-capture: %s and %s name the same file, %s; name two files\n",
                             other.option, output.option, output.name.c_str());
                return 3;
            }
        }
        if (platformSameFile(output.name, platformOwnProgram())) {
            std::fprintf(stderr, "isoline-capture: %s %s is this program; name another output\n", output.option,
                         output.name.c_str());
            return 3;
        }
        if (&output.name != &firstFrame && !o.overwrite && platformOutputExists(output.name)) {
            std::fprintf(stderr, "isoline-capture: %s %s exists already; give --overwrite to replace it\n",
                         output.option, output.name.c_str());
            return 3;
        }
    }
    for (const std::string* name : {&o.wavPath, &o.timingsPath, &o.outPath}) {
        if (!name->empty() && !platformCheckOutput(*name, &reason)) {
            std::fprintf(stderr, "isoline-capture: %s\n", reason.c_str());
            return 3;
        }
    }
    if (o.framesDir.empty()) return -1;
    const bool existed = platformIsFolder(o.framesDir);
    if (!platformMakeFolder(o.framesDir)) {
        std::fprintf(stderr, "isoline-capture: cannot create the folder %s: %s\n", o.framesDir.c_str(),
                     std::strerror(errno));
        return 3;
    }
    *madeFolder = !existed;
    if (!o.overwrite && platformFolderHasEntries(o.framesDir)) {
        std::fprintf(stderr,
                     "isoline-capture: %s holds files already; frames of two runs would mix there. "
                     "Name an empty or new folder, or give --overwrite\n",
                     o.framesDir.c_str());
        return 3;
    }
    if (!platformCheckOutput(firstFrame, &reason)) {
        std::fprintf(stderr, "isoline-capture: %s\n", reason.c_str());
        return 3;
    }
    return -1;
}

// The sound: the --wav file itself, and for --out the WAV ffmpeg reads.
int writeSound(const Options& o, Outputs* outputs, std::string* soundPath) {
    if (o.wavPath.empty() && o.outPath.empty()) return 0;
    const int64_t first = o.range.from * samplesPerClockUnit, end = o.range.to * samplesPerClockUnit;
    const uint64_t frames = static_cast<uint64_t>(end - first);
    std::string reason;
    if (!o.wavPath.empty()) {
        WavFile wav;
        if (!wavOpen(&wav, o.wavPath, soundRate, frames, &reason) || !writeSoundTrack(&wav, first, end, &reason))
            return fail(outputs, 3, reason);
        *soundPath = o.wavPath;
    }
    // ffmpeg reads the sound by name: the --wav file when it is a file, else a scratch copy.
    if (!o.outPath.empty() && (o.wavPath.empty() || outputWrittenInPlace(o.wavPath))) {
        if (!wavOpenScratch(&outputs->soundForVideo, o.outPath, soundRate, frames, &reason) ||
            !writeSoundTrack(&outputs->soundForVideo, first, end, &reason))
            return fail(outputs, 3, reason);
        *soundPath = outputs->soundForVideo.out.temporary;
    }
    return 0;
}

bool drawsPictures(const Options& o) { return !o.framesDir.empty() || !o.outPath.empty() || !o.timingsPath.empty(); }

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The GL context the pictures are drawn in, opened before any output is written,
// so that a drawing it cannot hold costs nothing: 0, or the exit status.
int openDrawing(const Options& o) {
    if (!drawsPictures(o)) return 0;
    const PictureLayout layout = layoutPicture(o.width, o.height, o.supersample);
    const int drawnWidth = layout.drawnWidth(), drawnHeight = layout.drawnHeight();
    const bool es = o.renderer == RenderBackend::Gles3;
    if (!renderUseBackend(o.renderer)) {
        std::fprintf(stderr, "isoline-capture: --renderer gles3 is not built in this program\n");
        return 2;
    }
    if (!headlessOpenGl(drawnWidth, drawnHeight, es ? HeadlessApi::Es3 : HeadlessApi::DesktopGl)) {
        std::fprintf(stderr, "isoline-capture: no offscreen %s context (EGL surfaceless) of %s\n",
                     es ? "OpenGL ES 3.0" : "OpenGL", sizeText(drawnWidth, drawnHeight).c_str());
        return 2;
    }
    const RenderContextCheck check = renderCheckContext();
    if (!check.fits) {
        std::fprintf(stderr,
                     "isoline-capture: --renderer gles3 needs an OpenGL ES 3 context, and the offscreen one made is "
                     "\"%s\" with shading language \"%s\"\n",
                     check.version, check.shadingLanguage);
        return 2;
    }
    const RenderLimits limits = renderDrawLimits();
    if (drawnWidth <= limits.width && drawnHeight <= limits.height) return 0;
    // The largest 4:3 frame that fits at this supersampling, in even numbers for a video.
    const int n = o.supersample;
    const int height = std::min(limits.height / n, limits.width / n * 3 / 4) / 6 * 6;
    std::fprintf(stderr,
                 "isoline-capture: --size %s with --supersample %d draws %s, past this OpenGL's largest drawing, "
                 "%s (its viewport, texture and renderbuffer limits); the largest that fits is --size %s at "
                 "--supersample %d\n",
                 sizeText(o.width, o.height).c_str(), n, sizeText(drawnWidth, drawnHeight).c_str(),
                 sizeText(limits.width, limits.height).c_str(), sizeText(height * 4 / 3, height).c_str(), n);
    return 2;
}

int capturePictures(const Options& o, Outputs* outputs, const std::string& soundPath) {
    if (!drawsPictures(o)) return 0;
    const PictureLayout layout = layoutPicture(o.width, o.height, o.supersample);
    const int drawnWidth = layout.drawnWidth(), drawnHeight = layout.drawnHeight();
    RenderReadback readback;
    if (!renderReadbackOpen(&readback, drawnWidth, drawnHeight))
        return fail(outputs, 2, "the offscreen OpenGL cannot read pixels into buffer objects");
    std::string reason;
    if (!o.outPath.empty()) {
        const VideoContainer* container = containerForName(o.outPath);
        if (!ffmpegStart(&outputs->video, o.outPath, container ? *container : streamContainer(), soundPath, o.width,
                         o.height, o.range.fps, &reason))
            return fail(outputs, 3, reason);
        outputs->videoOpen = true;
    }
    resizeViewport(drawnWidth, drawnHeight);
    const int64_t leadIn = leadInFrames(o.range), count = frameCount(o.range);
    Progress progress;
    progress.terminal = isatty(2);
    const bool timed = !o.timingsPath.empty();
    std::string timings = "# frame time(1/100 s) render_cpu_ms readback_cpu_ms render_wall_ms readback_wall_ms\n";
    double cpuStart = 0, startUpWall = 0, leadInWall = 0;

    // Drawn frames go to the writer's thread, which composes, encodes and writes
    // them while the next are drawn. Only --timings alone needs no writer.
    const bool writing = !o.framesDir.empty() || outputs->videoOpen;
    FrameWriter writer(layout, o.framesDir, outputs->videoOpen ? &outputs->video : nullptr);
    std::vector<uint8_t> unwritten(writing ? 0 : static_cast<size_t>(drawnWidth) * drawnHeight * 4);
    // The writer stops before ffmpeg is stopped under it.
    const auto stop = [&](int status, const std::string& message) {
        writer.abandon();
        renderReadbackClose(&readback);
        return fail(outputs, status, message);
    };
    // Frame n, read back since, to the writer; false with the reason when it cannot be.
    const auto handOver = [&](int64_t n) {
        std::vector<uint8_t> drawn = writing ? writer.take() : std::move(unwritten);
        if (drawn.empty()) return writer.finish(&reason);  // the writer failed: its reason
        if (!renderReadbackTake(&readback, n, drawn.data())) {
            reason = "the drawn frame cannot be read back";
            return false;
        }
        if (writing)
            writer.hand(n, std::move(drawn));
        else
            unwritten = std::move(drawn);
        return true;
    };
    try {
        const double startUpBegan = seconds(CLOCK_MONOTONIC);
        startUp();  // the same order as the live start: the sparks continue the texture build's random sequence
        startUpWall = seconds(CLOCK_MONOTONIC) - startUpBegan;
        // Nobody sees these frames: only the behaviours that keep state run, in the
        // order the drawing would run them, and the GL is left alone. The player's
        // --start runs the same lead-in.
        if (leadIn > 0) {
            startPhase(&progress, "stepping to " + secondsText(o.range.from) + " s: frame", leadIn);
            stepUpTo(o.range.from, o.range.fps, [&](int64_t stepped) {
                showProgress(&progress, stepped);
                return !interrupted();
            });
            leadInWall = seconds(CLOCK_MONOTONIC) - progress.started;
            if (progress.terminal) std::fputs("\n", stderr);
        }
        startPhase(&progress, "frame", count);
        cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int64_t n = 0; n < count && !interrupted(); ++n) {
            const int32_t t = frameTime(o.range, n);
            const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
            renderFrame(static_cast<float>(t));
            if (timed) renderFinish();  // llvmpipe rasterises when asked for the result: count that as drawing
            const double cpu1 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall1 = seconds(CLOCK_MONOTONIC);
            // This frame's copy starts; the previous frame's, finished meanwhile, goes on.
            renderReadbackStart(&readback, n);
            if (n > 0 && !handOver(n - 1)) return stop(3, reason);
            const double cpu2 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall2 = seconds(CLOCK_MONOTONIC);
            if (timed) {
                char line[128];
                std::snprintf(line, sizeof line, "%lld %d %.3f %.3f %.3f %.3f\n", static_cast<long long>(n), t,
                              (cpu1 - cpu0) * 1e3, (cpu2 - cpu1) * 1e3, (wall1 - wall0) * 1e3, (wall2 - wall1) * 1e3);
                timings += line;
            }
            showProgress(&progress, n + 1);
        }
        if (!interrupted() && count > 0 && !handOver(count - 1)) return stop(3, reason);
    } catch (const HeadlessExit& exit) {
        return stop(2, "the production ended the process with status " + std::to_string(exit.status));
    }
    if (interrupted()) return stop(3, "interrupted");
    if (!writer.finish(&reason)) return stop(3, reason);
    renderReadbackClose(&readback);
    const double wall = seconds(CLOCK_MONOTONIC) - progress.started;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    if (progress.terminal) std::fputs("\n", stderr);
    if (outputs->videoOpen) {
        std::fputs("isoline-capture: ffmpeg is finishing the video\n", stderr);
        outputs->videoOpen = false;
        if (!ffmpegFinish(&outputs->video, &reason)) return fail(outputs, 3, reason);
    }
    if (!o.timingsPath.empty() && !platformWriteWholeOutput(o.timingsPath, timings.data(), timings.size(), &reason))
        return fail(outputs, 3, reason);
    char stepped[96] = "";
    if (leadIn > 0)
        std::snprintf(stepped, sizeof stepped, "; %lld frames stepped to %s s in %.1f s",
                      static_cast<long long>(leadIn), secondsText(o.range.from).c_str(), leadInWall);
    std::fprintf(stderr,
                 "isoline-capture: start-up %.1f s%s; %lld frames captured in %.1f s wall, %.1f s CPU: "
                 "%.2f frames/s wall, %.2f frames/s CPU\n",
                 startUpWall, stepped, static_cast<long long>(count), wall, cpu, static_cast<double>(count) / wall,
                 static_cast<double>(count) / cpu);
    return 0;
}

// Whatever went to standard output (the help, a WAV or the timings) must have got
// there: a full disk or a closed pipe is a failed output, status 3.
int finishStandardOutput(int status) {
    std::string reason;
    if (platformFinishStandardOutput(&reason) || status != 0) return status;
    std::fprintf(stderr, "isoline-capture: %s\n", reason.c_str());
    return 3;
}

int run(int argc, char** argv) {
    computeProductionEnd(productionScript);  // the default and the limit of --to
    Options options;
    const int parsed = parseArguments(argc, argv, &options);
    if (parsed >= 0) return parsed;
    catchInterrupts();
    bool madeFolder = false;
    int status = checkOutputs(options, &madeFolder);
    if (status < 0) status = openDrawing(options);
    Outputs outputs;
    std::string soundPath;
    if (status == 0) status = writeSound(options, &outputs, &soundPath);
    if (status == 0) status = capturePictures(options, &outputs, soundPath);
    abandon(&outputs);  // the temporary sound for ffmpeg, once the video is made
    // A run that failed before its first frame leaves no empty folder of its own making.
    if (status != 0 && madeFolder) platformRemoveEmptyFolder(options.framesDir);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return finishStandardOutput(run(argc, argv)); }
