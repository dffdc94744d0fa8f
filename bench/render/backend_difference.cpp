// The GL ES 3 backend's frames against the GL 1.1 backend's: the whole production
// captured at 5 frames a second by each (isoline-capture --renderer), and for every
// frame the mean and largest channel difference and the share of pixels off by more
// than 8. Prints the pinned frames (tests/frames: every scene and text page at least
// once) one a line, then the whole run, and writes the worst frame of each kind
// into OUT (the two frames and their difference x 8) for a person to look at.
//
//   backend_difference ISOLINE_CAPTURE OUT [--to SECONDS]
//   backend_difference --compare A.png B.png     (two frames already captured)
#include "tests/support/frame_difference.h"
#include "tests/support/png_image.h"
#include "tests/support/run_tool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct PinnedFrame {
    const char* name;
    int frame;  // at 5 frames a second
    const char* shows;
};
const PinnedFrame pinnedFrames[] = {
#include "tests/frames/pinned_frames.inc"
};

std::string framePath(const std::string& dir, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", n);
    return dir + name;
}

RgbImage differenceTimesEight(const RgbImage& a, const RgbImage& b) {
    RgbImage d{a.width, a.height, std::vector<uint8_t>(a.pixels.size())};
    for (size_t k = 0; k < a.pixels.size(); k++)
        d.pixels[k] = static_cast<uint8_t>(std::min(255, std::abs(int(a.pixels[k]) - int(b.pixels[k])) * 8));
    return d;
}

void keep(const std::string& out, const std::string& label, const RgbImage& gl11, const RgbImage& gles3) {
    std::string reason;
    writePng(out + "/" + label + "-gl11.png", gl11, &reason);
    writePng(out + "/" + label + "-gles3.png", gles3, &reason);
    writePng(out + "/" + label + "-difference.png", differenceTimesEight(gl11, gles3), &reason);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare") {
        RgbImage a, b;
        std::string reason;
        if (!readPng(argv[2], &a, &reason) || !readPng(argv[3], &b, &reason)) {
            std::fprintf(stderr, "backend_difference: %s\n", reason.c_str());
            return 2;
        }
        const FrameDifference d = compareFrames(a, b);
        std::printf("mean %.4f, largest %d at %d, %d (from the top left), off>8 %.4f %%\n", d.mean, d.largest, d.worstX,
                    d.worstY, d.shareOff * 100);
        return 0;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: backend_difference ISOLINE_CAPTURE OUT [--to SECONDS]\n");
        return 1;
    }
    const std::string capture = argv[1], out = argv[2];
    const std::string to = argc == 5 ? argv[4] : "173.76";
    mkdir(out.c_str(), 0777);
    const char* renderers[2] = {"gl11", "gles3"};
    StartedTool runs[2];
    for (int k = 0; k < 2; k++)
        runs[k] = startTool({capture, "--renderer", renderers[k], "--frames", out + "/" + renderers[k], "--fps", "5",
                             "--to", to, "--overwrite"});
    for (StartedTool& run : runs) {
        const ToolRun done = finishTool(run);
        if (done.status != 0) {
            std::fprintf(stderr, "backend_difference: the capture failed: %s\n", done.err.c_str());
            return 2;
        }
    }
    const auto load = [&](int k, int n, RgbImage* image) {
        std::string reason;
        return readPng(framePath(out + "/" + renderers[k], n), image, &reason);
    };

    std::printf("%-24s %5s %8s %4s %9s  %s\n", "frame", "n", "mean", "max", "off>8 %", "shows");
    for (const PinnedFrame& pinned : pinnedFrames) {
        RgbImage a, b;
        if (!load(0, pinned.frame, &a) || !load(1, pinned.frame, &b)) continue;
        const FrameDifference d = compareFrames(a, b);
        std::printf("%-24s %5d %8.4f %4d %9.4f  %s\n", pinned.name, pinned.frame, d.mean, d.largest, d.shareOff * 100,
                    pinned.shows);
    }

    double meanSum = 0, shareSum = 0;
    int frames = 0, largest = 0, worstLargest = -1, worstMean = -1, worstShare = -1;
    double worstMeanValue = -1, worstShareValue = -1;
    for (int n = 0;; n++) {
        RgbImage a, b;
        if (!load(0, n, &a) || !load(1, n, &b)) break;
        const FrameDifference d = compareFrames(a, b);
        frames++;
        meanSum += d.mean;
        shareSum += d.shareOff;
        if (d.largest > largest || worstLargest < 0) largest = d.largest, worstLargest = n;
        if (d.mean > worstMeanValue) worstMeanValue = d.mean, worstMean = n;
        if (d.shareOff > worstShareValue) worstShareValue = d.shareOff, worstShare = n;
    }
    if (frames == 0) return 2;
    std::printf(
        "\n%d frames: mean %.4f, largest %d (frame %d), off>8 %.4f %% on average; worst mean %.4f "
        "(frame %d), worst off>8 %.4f %% (frame %d)\n",
        frames, meanSum / frames, largest, worstLargest, shareSum / frames * 100, worstMeanValue, worstMean,
        worstShareValue * 100, worstShare);
    const struct {
        const char* label;
        int frame;
    } worst[] = {{"worst-largest", worstLargest}, {"worst-mean", worstMean}, {"worst-share", worstShare}};
    for (const auto& w : worst) {
        RgbImage a, b;
        if (load(0, w.frame, &a) && load(1, w.frame, &b)) keep(out, w.label, a, b);
    }
    return 0;
}
