// The isoline-capture program: arguments, byte-identical captures of a range,
// a range that is a slice of a longer run, the MP4, interruptions that leave
// nothing half-written, every kind of output, and a late range's memory.
#include "tests/support/png_image.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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
        std::string message;
    } cases[] = {
        {{}, "nothing to write"},
        {{"--wav"}, "--wav needs a value"},
        {{"--wav", s.path("a.wav"), "--loud"}, "unknown argument --loud"},
        {{"--wav", s.path("a.wav"), "--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--wav", s.path("a.wav"), "--fps", "60.5"}, "--fps needs a whole number"},
        {{"--wav", s.path("a.wav"), "--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{"--wav", s.path("a.wav"), "--size", "8x8"}, "--size needs WIDTHxHEIGHT"},
        // Seconds as the player's --start reads them, with the range in the message.
        {{"--wav", s.path("a.wav"), "--from", "1.005"}, "--from needs seconds from 0 to 173.75 in whole hundredths"},
        {{"--wav", s.path("a.wav"), "--from", ".5"}, "--from needs seconds from 0 to 173.75"},
        {{"--wav", s.path("a.wav"), "--from", "10."}, "--from needs seconds from 0 to 173.75"},
        {{"--wav", s.path("a.wav"), "--from", "1e1"}, "--from needs seconds from 0 to 173.75"},
        {{"--wav", s.path("a.wav"), "--from", "0x10"}, "--from needs seconds from 0 to 173.75"},
        {{"--wav", s.path("a.wav"), "--from", "173.76"}, "--from needs seconds from 0 to 173.75"},
        {{"--wav", s.path("a.wav"), "--to", "173.77"}, "--to needs seconds from 0.01 to 173.76"},
        {{"--wav", s.path("a.wav"), "--to", "1e9"}, "--to needs seconds from 0.01 to 173.76"},
        {{"--wav", s.path("a.wav"), "--from", "2", "--to", "2"}, "--from must be before --to"},
        {{"--out", s.path("a.mp4"), "--size", "641x480"}, "--out needs an even width and height"},
        {{"--out", "-"}, "--out cannot be standard output"},
        {{"--wav", "-", "--timings", "-"}, "only one of --wav and --timings"},
        // The extension chooses the container; any other is refused with the list.
        {{"--out", s.path("a.avi")}, "--out " + s.path("a.avi") + ": name a video file ending in .mp4, .mkv or .mov"},
        {{"--out", s.path("a")}, "name a video file ending in .mp4, .mkv or .mov"},
        {{"--wav", s.path("a.wav"), "--supersample", "0"}, "--supersample needs a whole number from 1 to 4"},
        {{"--wav", s.path("a.wav"), "--supersample", "5"}, "--supersample needs a whole number from 1 to 4"},
        {{"--wav", s.path("a.wav"), "--supersample", "2x"}, "--supersample needs a whole number"},
        {{"--wav", s.path("a.wav"), "--supersample"}, "--supersample needs a value"},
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
        const ToolRun r = capture({"--frames", s.path(n), "--wav", s.path(n + ".wav"), "--timings", s.path(n + ".txt"),
                                   "--fps", "20", "--to", "1.5"});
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
    const ToolRun r =
        capture({"--frames", s.path("c"), "--wav", s.path("c.wav"), "--fps", "20", "--from", "1", "--to", "1.5"});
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
    const ToolRun probe = runTool({"ffprobe", "-v", "error", "-show_entries",
                                   "stream=codec_name,width,height,nb_frames", "-of", "csv=p=0", s.path("v.mp4")});
    EXPECT_NE(probe.out.find("h264,320,240,25"), std::string::npos) << probe.out << probe.err;
    EXPECT_NE(probe.out.find("aac"), std::string::npos) << probe.out << probe.err;
}

// The extension chooses the container: each file starts as its own kind does.
TEST(CaptureTool, ContainerFollowsTheExtension) {
    ScratchFolder s;
    const struct {
        const char* name;
        size_t at;
        std::string magic;
    } cases[] = {
        {"v.mp4", 8, "isom"},              // the ISO base media brand in ftyp
        {"v.MOV", 8, "qt  "},              // QuickTime's brand, whatever the case of the extension
        {"v.mkv", 0, "\x1a\x45\xdf\xa3"},  // the EBML header of Matroska
    };
    for (const auto& c : cases) {
        const ToolRun r = capture({"--out", s.path(c.name), "--fps", "10", "--to", "0.2", "--size", "64x48"});
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(readFileText(s.path(c.name)).substr(c.at, c.magic.size()), c.magic) << c.name;
    }
}

// Outputs on one file would leave only the last one written, and ffmpeg reads the
// --wav file while it writes --out: refused before anything is written, by every name.
TEST(CaptureTool, OutputsOnOneFileAreRefused) {
    ScratchFolder s;
    std::ofstream(s.path("a.wav")) << "old";
    ASSERT_EQ(symlink("a.wav", s.path("link.mp4").c_str()), 0);
    ASSERT_EQ(link(s.path("a.wav").c_str(), s.path("hard.mp4").c_str()), 0);
    const std::vector<std::string> before = namesIn(s.path());
    const std::vector<std::string> cases[] = {
        {"--wav", s.path("v.mp4"), "--out", s.path("v.mp4")},  // one new name
        {"--wav", s.path("a.wav"), "--out", s.path("link.mp4")},
        {"--wav", s.path("a.wav"), "--out", s.path("hard.mp4")},
        {"--wav", s.path("a.wav"), "--timings", s.path("a.wav")},
    };
    for (std::vector<std::string> arguments : cases) {
        arguments.insert(arguments.end(), {"--overwrite", "--to", "0.1"});
        const ToolRun r = capture(arguments);
        EXPECT_EQ(r.status, 3) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("name the same file"), std::string::npos) << r.err;
        EXPECT_EQ(readFileText(s.path("a.wav")), "old");
        EXPECT_EQ(namesIn(s.path()), before) << testing::PrintToString(arguments);
    }
}

// A run that cannot draw fails before any output and leaves no folder of its own
// making: a drawing past the GL's limits (it used to be squeezed into the left
// 93 % of the frame with status 0) and a machine without EGL.
TEST(CaptureTool, StartFailuresLeaveNothing) {
    ScratchFolder s;
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* environment;  // NAME=VALUE for the run, or null
        std::string message;
    } cases[] = {
        {"past the viewport limit",
         {"--size", "4400x3300", "--supersample", "4"},
         nullptr,
         "draws 17600x13200, past this OpenGL's largest drawing, 16384x16384 (its viewport, texture and renderbuffer "
         "limits); the largest that fits is --size 4096x3072 at --supersample 4"},
        {"no EGL", {}, "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json", "no offscreen OpenGL context"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--frames", s.path("f"), "--wav", s.path("a.wav"), "--to", "0.05"});
        if (c.environment) putenv(const_cast<char*>(c.environment));
        const ToolRun r = capture(arguments);
        if (c.environment)
            unsetenv(std::string(c.environment).substr(0, std::strchr(c.environment, '=') - c.environment).c_str());
        EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_TRUE(namesIn(s.path()).empty()) << c.what << " left " << testing::PrintToString(namesIn(s.path()));
    }
}

// The frames stepped before --from are their own phase: the captured frames are
// counted and paced alone ('3 frames (1803 drawn)', 'frame 2100/2100' before).
TEST(CaptureTool, ProgressCountsTheCapturedFrames) {
    ScratchFolder s;
    const ToolRun r =
        capture({"--wav", s.path("a.wav"), "--timings", s.path("t.txt"), "--from", "30", "--to", "30.05"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("stepping to 30.00 s: frame 1800/1800"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("isoline-capture: frame 3/3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; 1800 frames stepped to 30.00 s in "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; 3 frames captured in "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("1803"), std::string::npos) << r.err;
}

// One frame at 8 s (the chain over the grid: many edges) of the given size and supersampling.
RgbImage frameAt8s(const ScratchFolder& s, const std::string& name, const std::string& size, const std::string& n) {
    const ToolRun r = capture(
        {"--frames", s.path(name), "--fps", "5", "--from", "8", "--to", "8.2", "--size", size, "--supersample", n});
    EXPECT_EQ(r.status, 0) << r.err;
    RgbImage frame;
    std::string reason;
    EXPECT_TRUE(readPng(s.path(name + "/frame-000000.png"), &frame, &reason)) << reason;
    return frame;
}

// Sum over the picture of the squared differences between neighbours: a stair of
// hard steps along an edge counts more than the same edge in smaller steps.
double roughness(const RgbImage& f) {
    double sum = 0;
    for (int y = 0; y + 1 < f.height; ++y)
        for (int x = 0; x + 1 < f.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int at = f.pixels[(static_cast<size_t>(y) * f.width + x) * 3 + c];
                const int right = f.pixels[(static_cast<size_t>(y) * f.width + x + 1) * 3 + c];
                const int below = f.pixels[(static_cast<size_t>(y + 1) * f.width + x) * 3 + c];
                sum += (at - right) * (at - right) + (at - below) * (at - below);
            }
    return sum;
}

// Drawn at 3 x 3 the size and filtered down, the frame shows the same picture
// (close on average) with softer edges.
TEST(CaptureTool, SupersampledFrameIsCloseAndSmoother) {
    ScratchFolder s;
    const RgbImage plain = frameAt8s(s, "plain", "320x240", "1");
    const RgbImage fine = frameAt8s(s, "fine", "320x240", "3");
    ASSERT_EQ(plain.pixels.size(), fine.pixels.size());
    double difference = 0, signedDifference = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) {
        difference += std::abs(plain.pixels[i] - fine.pixels[i]);
        signedDifference += fine.pixels[i] - plain.pixels[i];
    }
    const double bytes = static_cast<double>(plain.pixels.size());
    EXPECT_LT(difference / bytes, 6.0) << "not the same picture";
    EXPECT_LT(std::abs(signedDifference) / bytes, 3.0) << "brighter or darker overall";
    EXPECT_LT(roughness(fine), 0.8 * roughness(plain));
}

// A frame of another shape holds the 4:3 picture between black bars, the same
// pixels as a capture of the picture's own size.
TEST(CaptureTool, OtherShapesGetBlackBars) {
    ScratchFolder s;
    const RgbImage picture = frameAt8s(s, "picture", "240x180", "1");
    const struct {
        const char* size;
        int width, height, left, top;
    } cases[] = {{"320x180", 320, 180, 40, 0}, {"240x400", 240, 400, 0, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const RgbImage frame = frameAt8s(s, c.size, c.size, "1");
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        int wrong = 0, barLight = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                for (int k = 0; k < 3; ++k) {
                    const uint8_t v = frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 3 + k];
                    const int px = x - c.left, py = y - c.top;
                    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                        barLight += v;
                    else
                        wrong += v != picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 3 + k];
                }
        EXPECT_EQ(barLight, 0) << "the bars are not black";
        EXPECT_EQ(wrong, 0) << "the picture differs from a capture of its own size";
    }
}

// Each signal stops the run, removes what is unfinished and gives its status.
TEST(CaptureTool, InterruptedRunLeavesNothingHalfWritten) {
    const struct { int signal, status; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        ScratchFolder s;
        // From 120 s to the end: still drawing and encoding when stopped.
        StartedTool run = start({"--out", s.path("v.mp4"), "--frames", s.path("f"), "--from", "120"});
        ASSERT_GT(run.pid, 0) << run.failure;  // kill(-1) would signal every process we may
        sleep(2);
        kill(run.pid, c.signal);
        const ToolRun r = finishTool(run);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
        for (const std::string& name : namesIn(s.path())) EXPECT_EQ(name, "f") << "left behind";
        // Frames finished before the signal stay, each a whole picture; nothing else does.
        for (const std::string& name : namesIn(s.path("f"))) {
            EXPECT_TRUE(name.size() == 16 && name.rfind("frame-", 0) == 0 && name.substr(12) == ".png") << name;
            RgbImage frame;
            std::string reason;
            EXPECT_TRUE(readPng(s.path("f") + "/" + name, &frame, &reason)) << reason;
        }
    }
}

// The sound of a tenth of a second to each kind of output; bad outputs fail
// before anything is drawn or mixed (no progress line, nothing left).
TEST(CaptureTool, OutputKinds) {
    ScratchFolder s;
    ASSERT_EQ(capture({"--wav", s.path("reference.wav"), "--to", "0.1"}).status, 0);
    const std::string reference = readFileText(s.path("reference.wav"));
    ASSERT_EQ(reference.size(), 44u + 10 * 441 * 4);

    const ToolRun toStdout = capture({"--wav", "-", "--to", "0.1"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_TRUE(toStdout.out == reference) << toStdout.out.size() << " bytes on standard output";

    const std::string fifo = s.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::string piped;
    std::thread reader([&] { piped = readFileText(fifo); });
    const ToolRun toFifo = capture({"--wav", fifo, "--to", "0.1"});
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(piped == reference);

    ASSERT_EQ(mknod(s.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(symlink("reference.wav", s.path("link.wav").c_str()), 0);
    ASSERT_EQ(capture({"--wav", s.path("null"), "--to", "0.1"}).status, 0);
    std::ofstream(s.path("reference.wav")) << "old";
    // A file that exists is replaced only when asked, through a link too.
    const ToolRun refused = capture({"--wav", s.path("link.wav"), "--to", "0.1"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("--wav " + s.path("link.wav") + " exists already; give --overwrite"), std::string::npos)
        << refused.err;
    EXPECT_EQ(readFileText(s.path("reference.wav")), "old");
    ASSERT_EQ(capture({"--wav", s.path("link.wav"), "--to", "0.1", "--overwrite"}).status, 0);
    EXPECT_TRUE(readFileText(s.path("reference.wav")) == reference) << "not written through the link";
    struct stat info;
    ASSERT_EQ(lstat(s.path("null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(lstat(s.path("link.wav").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    const std::vector<std::string> before = namesIn(s.path());
    EXPECT_EQ(before, (std::vector<std::string>{"fifo", "link.wav", "null", "reference.wav"}));

    // The pictures' outputs are checked before start-up: --timings, --out and --frames.
    const std::vector<std::string> bad[] = {
        {"--timings", s.path()},
        {"--timings", s.path("reference.wav/t.txt")},
        {"--timings", s.path("no/t.txt")},
        {"--out", s.path()},
        {"--frames", s.path("no/frames")},
        {"--frames", s.path("reference.wav")},
        {"--wav", s.path("a.wav"), "--timings", s.path("no/t.txt")},  // the sound is not mixed first
    };
    for (std::vector<std::string> arguments : bad) {
        arguments.insert(arguments.end(), {"--from", "5", "--to", "5.1"});
        const ToolRun r = capture(arguments);
        EXPECT_EQ(r.status, 3) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("cannot "), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("frame "), std::string::npos) << "failed only after drawing: " << r.err;
        EXPECT_EQ(namesIn(s.path()), before) << testing::PrintToString(arguments);
    }
}

// A frames folder that holds anything would mix two runs: refused unless --overwrite.
TEST(CaptureTool, FramesFolderIsNotReusedUnasked) {
    ScratchFolder s;
    ASSERT_EQ(mkdir(s.path("f").c_str(), 0777), 0);
    std::ofstream(s.path("f/frame-000009.png")) << "an earlier run's";
    const ToolRun refused = capture({"--frames", s.path("f"), "--to", "0.05"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("--overwrite"), std::string::npos) << refused.err;
    EXPECT_EQ(namesIn(s.path("f")), std::vector<std::string>{"frame-000009.png"});
    const ToolRun overwritten = capture({"--frames", s.path("f"), "--overwrite", "--to", "0.05"});
    EXPECT_EQ(overwritten.status, 0) << overwritten.err;
    EXPECT_EQ(namesIn(s.path("f")), (std::vector<std::string>{"frame-000000.png", "frame-000001.png",
                                                              "frame-000002.png", "frame-000009.png"}));
}

// Frames before --from are drawn and thrown away; left unfinished, their GL work
// queued up without bound (gigabytes for a range late in the production). The
// peak resident size of a late range stays near that of a range from 0.
TEST(CaptureTool, LateRangeKeepsMemoryFlat) {
    ScratchFolder s;
    // Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB,
    // which a longer run fills: keep it small so that only what is held counts.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":quarantine_size_mb=16").c_str(), 1);
    const auto peakKilobytes = [&](const std::string& from, const std::string& to) {
        const ToolRun r = capture({"--timings", s.path("t.txt"), "--overwrite", "--from", from, "--to", to});
        EXPECT_EQ(r.status, 0) << r.err;
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);  // the largest of the children waited for so far
        return usage.ru_maxrss;
    };
    const long early = peakKilobytes("0", "0.05");
    const long late = peakKilobytes("4", "4.05");  // 240 lead-in frames
    EXPECT_LT(late, early + early / 4) << "peak " << late << " kB from 4 s, " << early << " kB from 0";
}

}  // namespace
