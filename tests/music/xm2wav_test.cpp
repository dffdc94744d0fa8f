// The xm2wav program: arguments, exit statuses, the WAV it writes, no leftover
// files, and the trace format.
#include "tests/music/xm_writer.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string tool = std::string(ISOLINE_BINARY_DIR) + "/tools/xm2wav/xm2wav";

std::string write(const ScratchFolder& scratch, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(scratch.path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return scratch.path(name);
}

ToolRun run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), tool);
    return runTool(arguments);
}

XmModule twoOrders() {
    XmModule m;
    m.speed = 1;
    m.orders = {0, 0};
    m.patterns[0].rows = 4;
    m.instruments.push_back(instrumentWith(squareSample(64)));
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    return m;
}

uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

}  // namespace

TEST(Xm2wav, UsageErrors) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const std::vector<std::string> bad[] = {
        {},
        {module},
        {"--bogus", "a", "b"},
        {"--rate", "5", "a", "b"},
        {"--rate", "x", "a", "b"},
        {"--seconds", "-1", "a", "b"},
        {"--seconds"},
        {"--trace", "-3", "a"},
        {"--trace", "2", "a", "b"},
        {"--trace", "2", "--replay-trace", "2", "a"},
    };
    for (const std::vector<std::string>& arguments : bad) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << testing::PrintToString(arguments);
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--replay-trace"), std::string::npos);
    EXPECT_EQ(namesIn(s.path()).size(), 1u);
}

TEST(Xm2wav, ModulesThatCannotLoad) {
    ScratchFolder s;
    std::vector<uint8_t> wrong = twoOrders().build();
    wrong[0] = 'X';
    std::vector<uint8_t> noChannels = twoOrders().build();
    noChannels[68] = 0;
    const struct { std::string module, reason; } cases[] = {
        {s.path("missing.xm"), "cannot read"},
        {write(s, "wrong.xm", wrong), "wrong signature"},
        {write(s, "none.xm", noChannels), "channel count"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run({c.module, s.path("out.wav")});
        EXPECT_EQ(r.status, 2) << c.module;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(access(s.path("out.wav").c_str(), F_OK), -1);
    }
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"none.xm", "wrong.xm"}));  // no output, no temporary file
}

TEST(Xm2wav, WritesAStandardWav) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const ToolRun r = run({module, s.path("out.wav"), "--seconds", "0.5", "--rate", "22050"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = readFileText(s.path("out.wav"));
    ASSERT_EQ(wav.size(), 44u + 11025 * 4);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 36u + 11025 * 4);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le32(wav, 20), 1u | 2u << 16);  // PCM, stereo
    EXPECT_EQ(le32(wav, 24), 22050u);
    EXPECT_EQ(le32(wav, 28), 22050u * 4);
    EXPECT_EQ(le32(wav, 32), 4u | 16u << 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 11025u * 4);
    struct stat info;
    ASSERT_EQ(stat(s.path("out.wav").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IRGRP);  // usual permissions, not the temporary file's
    EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"m.xm", "out.wav"}));
}

TEST(Xm2wav, DefaultIsOnePass) {
    // Two orders of 4 rows at speed 1 and 125 BPM: 8 ticks of 882 frames.
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    ASSERT_EQ(run({module, s.path("out.wav")}).status, 0);
    EXPECT_EQ(readFileText(s.path("out.wav")).size(), 44u + 8 * 882 * 4);
}

TEST(Xm2wav, OutputThatCannotBeWritten) {
    ScratchFolder s;
    const std::string module = write(s, "m.xm", twoOrders().build());
    const ToolRun r = run({module, s.path("no/such/dir/out.wav")});
    EXPECT_EQ(r.status, 3);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"m.xm"});
}

TEST(Xm2wav, TraceFormat) {
    ScratchFolder s;
    XmModule m = twoOrders();
    m.channels = 2;
    m.speed = 2;
    m.instruments.push_back(XmInstrument{});
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    m.cell(0, 0, 1) = {xmNote(4, 0), 2, 0, 0, 0};
    const std::string module = write(s, "m.xm", m.build());
    const uint32_t frac = static_cast<uint32_t>((uint64_t(8362) << 32) / 44100);
    const std::string expected =
        "T 0 0 0 0 2 125 882 64\n"
        "C 0 0 1712 0 127 63 63 128 0 " + std::to_string(frac) + " 1.0\n"
        "C 1 1 1712 0 0 0 0 0 0 " + std::to_string(frac) + " E\n"
        "T 1 0 0 1 2 125 882 64\n"
        "C 0 0 1712 0 127 63 63 128 0 " + std::to_string(frac) + " 1.0\n"
        "C 1 1 1712 0 0 0 0 0 0 " + std::to_string(frac) + " -\n";
    const ToolRun mixed = run({"--trace", "2", module});
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.out, expected);
    // Without mixing the empty sample is never stopped.
    const ToolRun replay = run({"--replay-trace", "2", module});
    ASSERT_EQ(replay.status, 0);
    std::string unmixed = expected;
    unmixed.replace(unmixed.rfind('-'), 1, "E");
    EXPECT_EQ(replay.out, unmixed);
}
