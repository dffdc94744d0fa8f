// The isoline-capture program: arguments, byte-identical captures of a range,
// a range that is a slice of a longer run, the MP4, and an interruption that
// leaves nothing half-written.
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string tool = std::string(ISOLINE_BINARY_DIR) + "/tools/capture/isoline-capture";

StartedTool start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), tool);
    return startTool(arguments);
}

ToolRun capture(const std::vector<std::string>& arguments) {
    StartedTool started = start(arguments);
    return finishTool(started);
}

TEST(CaptureTool, HelpAndUsageErrors) {
    ScratchFolder s;
    const ToolRun help = capture({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("frames before --from are"), std::string::npos);  // says how --from seeks

    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "nothing to write"},
        {{"--wav"}, "--wav needs a value"},
        {{"--wav", s.path("a.wav"), "--loud"}, "unknown argument --loud"},
        {{"--wav", s.path("a.wav"), "--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--wav", s.path("a.wav"), "--fps", "60.5"}, "--fps needs a whole number"},
        {{"--wav", s.path("a.wav"), "--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{"--wav", s.path("a.wav"), "--size", "8x8"}, "--size needs WIDTHxHEIGHT"},
        {{"--wav", s.path("a.wav"), "--from", "1.005"}, "--from needs seconds from 0 in whole hundredths"},
        {{"--wav", s.path("a.wav"), "--to", "173.77"}, "--to is past the production end, 173.76 s"},
        {{"--wav", s.path("a.wav"), "--from", "2", "--to", "2"}, "--from must be before --to"},
        {{"--out", s.path("a.mp4"), "--size", "641x480"}, "--out needs an even width and height"},
    };
    for (const Case& c : cases) {
        const ToolRun r = capture(c.arguments);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: isoline-capture"), std::string::npos) << c.message;
    }
    EXPECT_TRUE(namesIn(s.path()).empty());

    const ToolRun r = capture({"--wav", s.path("missing/a.wav"), "--to", "0.01"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cannot write " + s.path("missing/a.wav")), std::string::npos) << r.err;
}

// 1.5 s at 20 frames/s: 30 frames, at times 0, 5, 10, ... 145; the sound is
// 150 hundredths x 441 frames of 4 bytes after a 44-byte header.
TEST(CaptureTool, SameRangeGivesIdenticalFramesAndSound) {
    ScratchFolder s;
    for (const char* name : {"a", "b"}) {
        const std::string n = name;
        const ToolRun r = capture({"--frames", s.path(n), "--wav", s.path(n + ".wav"), "--timings",
                                     s.path(n + ".txt"), "--fps", "20", "--to", "1.5"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::vector<std::string> frames = namesIn(s.path("a"));
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames.front(), "frame-000000.png");
    EXPECT_EQ(frames.back(), "frame-000029.png");
    EXPECT_EQ(namesIn(s.path("b")), frames);
    for (const std::string& f : frames)
        EXPECT_TRUE(readFileText(s.path("a/" + f)) == readFileText(s.path("b/" + f))) << f << " differs between runs";
    const std::string sound = readFileText(s.path("a.wav"));
    EXPECT_EQ(sound.size(), 44u + 150 * 441 * 4);
    EXPECT_TRUE(sound == readFileText(s.path("b.wav"))) << "the sound differs between runs";
    EXPECT_NE(sound.find_first_not_of('\0', 44), std::string::npos) << "silent";
    // One line per frame after the header, each starting with its number and time.
    const std::string timings = readFileText(s.path("a.txt"));
    EXPECT_EQ(std::count(timings.begin(), timings.end(), '\n'), 31);
    EXPECT_NE(timings.find("\n29 145 "), std::string::npos);
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"a", "a.txt", "a.wav", "b", "b.txt", "b.wav"}));

    // From 1 s the run still starts at 0: its frames and sound are the tail of the longer capture.
    const ToolRun r = capture({"--frames", s.path("c"), "--wav", s.path("c.wav"), "--fps", "20", "--from", "1",
                                 "--to", "1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> tail = namesIn(s.path("c"));
    ASSERT_EQ(tail.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(readFileText(s.path("c/" + tail[k])) == readFileText(s.path("a/" + frames[20 + k])))
            << tail[k] << " is not frame " << 20 + k << " of the run from 0";
    const std::string soundTail = readFileText(s.path("c.wav"));
    ASSERT_EQ(soundTail.size(), 44u + 50 * 441 * 4);
    EXPECT_TRUE(soundTail.substr(44) == sound.substr(44 + 100 * 441 * 4)) << "the sound is not the same slice";
}

TEST(CaptureTool, Mp4HasVideoAndSound) {
    ScratchFolder s;
    const ToolRun r = capture({"--out", s.path("v.mp4"), "--fps", "25", "--to", "1", "--size", "320x240"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"v.mp4"});  // the temporary sound is gone
    const ToolRun probe = runTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height,nb_frames",
                                   "-of", "csv=p=0", s.path("v.mp4")});
    EXPECT_NE(probe.out.find("h264,320,240,25"), std::string::npos) << probe.out << probe.err;
    EXPECT_NE(probe.out.find("aac"), std::string::npos) << probe.out << probe.err;
}

TEST(CaptureTool, InterruptedRunLeavesNothingHalfWritten) {
    ScratchFolder s;
    // From 120 s the run draws 7200 frames before the first one it keeps: still busy when stopped.
    StartedTool run = start({"--out", s.path("v.mp4"), "--frames", s.path("f"), "--from", "120"});
    ASSERT_GT(run.pid, 0) << run.failure;  // kill(-1) would signal every process we may
    sleep(3);
    kill(run.pid, SIGINT);
    const ToolRun r = finishTool(run);
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
    for (const std::string& name : namesIn(s.path())) EXPECT_EQ(name, "f") << "left behind";
    EXPECT_TRUE(namesIn(s.path("f")).empty());
}

}  // namespace
