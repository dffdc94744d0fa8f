// The production's frames by the two backends, isoline-capture --renderer gl11 and
// gles3 on this machine's Mesa, held within the bound measured over the whole run
// (bench/render/backend_difference, 5 frames a second): a mean channel difference
// of at most 0.36 and at most 1.15 % of the pixels off by more than 8 in any frame,
// nearly all of it where a clamped texture's edge texels are sampled (GL_CLAMP's
// border blend against GL ES's clamp to the edge). The bound here has a margin for
// another Mesa; the frames are the worst of each kind and the busiest scenes.
#include "tests/support/frame_difference.h"
#include "tests/support/png_image.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string tool = std::string(ISOLINE_BINARY_DIR) + "/tools/capture/isoline-capture";

struct ChosenFrame {
    const char* from;  // seconds; the frame drawn there at 5 frames a second
    const char* to;
    const char* shows;
};
const ChosenFrame chosenFrames[] = {
    {"20", "20.2", "scene 4, the field object, spokes, panels and sparks"},
    {"65.4", "65.6", "scene 8: the one pixel most apart (186), a silhouette's edge falling the other way"},
    {"106", "106.2", "scene 10, two captures, branch fans, alpha-wave panels"},
    {"120.4", "120.6", "a text page over scene 9: the largest mean difference"},
    {"128", "128.2", "scene 9: the largest share of pixels off, where clamped textures meet their edges"},
};

constexpr double meanBound = 0.6;       // measured at most 0.355
constexpr double shareOffBound = 0.02;  // measured at most 0.0115

TEST(BackendFrames, Gles3FramesStayWithinTheMeasuredBoundOfGl11s) {
    const ScratchFolder scratch("backend-frames");
    const std::string folder = scratch.path();
    const char* renderers[2] = {"gl11", "gles3"};
    for (const ChosenFrame& chosen : chosenFrames) {
        SCOPED_TRACE(std::string(chosen.from) + " s: " + chosen.shows);
        StartedTool runs[2];
        for (int k = 0; k < 2; k++)
            runs[k] = startTool({tool, "--renderer", renderers[k], "--frames",
                                 folder + "/" + chosen.from + "-" + renderers[k], "--fps", "5", "--from", chosen.from,
                                 "--to", chosen.to});
        RgbImage frames[2];
        for (int k = 0; k < 2; k++) {
            const ToolRun run = finishTool(runs[k]);
            ASSERT_EQ(run.status, 0) << run.err;
            std::string reason;
            ASSERT_TRUE(
                readPng(folder + "/" + chosen.from + "-" + renderers[k] + "/frame-000000.png", &frames[k], &reason))
                << reason;
        }
        const FrameDifference d = compareFrames(frames[0], frames[1]);
        EXPECT_LE(d.mean, meanBound);
        EXPECT_LE(d.shareOff, shareOffBound);
        EXPECT_GT(d.mean, 0) << "the backends differ in rounding: the same picture means the same backend drew both";
    }
}

}  // namespace
