// isoline-inspect pages, run as the program itself on the production's pages.
// Page 1 (pair 0, sweep; R 400, F 200, H 1200, 134 glyphs) starts at scene time 4344
// with an empty line, then "isoline": its first glyph sits at the start of the second
// line, x 0.2 (a newline leaves the pen there) and y -0.45, so its values are worked
// by hand as for any glyph there on a page whose centre line is at 5.
#include "tests/support/inspector_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct InspectorRun {
    int status;
    std::vector<std::string> lines;
};

InspectorRun inspectPages(const std::vector<std::string>& arguments) {
    std::string text;
    InspectorRun run{runInspector(arguments, &text), {}};
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) run.lines.push_back(line);
    return run;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

class InspectPages : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(access(inspectorPath.c_str(), X_OK), 0) << inspectorPath << " is not built"; }
};

}  // namespace

TEST_F(InspectPages, FirstHundredthOnlyTheFirstGlyphHasBegun) {
    const InspectorRun run = inspectPages({"pages", "4345"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u + 134u);
    EXPECT_EQ(run.lines[0], "t=4345");
    EXPECT_EQ(run.lines[1], "  page 1 time 1");
    // u = 0.995, d = 0.990025: x = 0.2 (1 - d) + 5 d, y = -0.45 (1 - d) + 1.5 d 0.3, z = d,
    // width 1 + d, alpha 1 - d.
    EXPECT_EQ(run.lines[2],
              "    glyph 0 char i pos 4.95211983 0.441022485 0.990024984 scale 1.99002504 1 turn 0 -20 "
              "tint 1 1 1 0.00997501612 drawn 1 glow 0");
    // Every later glyph still waits on the centre line, raised, invisible; the
    // second is on the same line, so at 1.5 x 0.3.
    EXPECT_EQ(run.lines[3], "    glyph 1 char s pos 5 0.450000018 1 scale 2 1 turn 0 -20 tint 1 1 1 0 drawn 0 glow 0");
    for (size_t k = 3; k < run.lines.size(); k++) {
        const std::string& line = run.lines[k];
        EXPECT_TRUE(startsWith(line, "    glyph " + std::to_string(k - 2) + " char ")) << line;
        EXPECT_NE(line.find(" pos 5 "), std::string::npos) << line;
        EXPECT_NE(line.find(" 1 scale 2 1 turn 0 -20 tint 1 1 1 0 drawn 0 glow 0"), std::string::npos) << line;
    }
}

TEST_F(InspectPages, MidEntranceAndSweepOfTheFirstGlyph) {
    const InspectorRun run = inspectPages({"pages", "4444", "4760"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u * (2u + 134u));
    // Page time 100: u = 0.5, d = 0.25.
    EXPECT_EQ(run.lines[0], "t=4444");
    EXPECT_EQ(run.lines[1], "  page 1 time 100");
    EXPECT_EQ(run.lines[2],
              "    glyph 0 char i pos 1.39999998 -0.224999964 0.25 scale 1.25 1 turn 0 -20 tint 1 1 1 0.75 drawn 1 "
              "glow 0");
    // Page time 416: in place, 14.8 hundredths into its glow (x 0.2 lights 1.2 after R).
    EXPECT_EQ(run.lines[136], "t=4760");
    EXPECT_EQ(run.lines[137], "  page 1 time 416");
    EXPECT_EQ(run.lines[138],
              "    glyph 0 char i pos 0.200000003 -0.449999988 0 scale 1 1 turn 0 -20 tint 1 1 1 1 drawn 1 glow "
              "0.462499619");
}

TEST_F(InspectPages, PagesInTableOrderAndNoneOutsideTheirWindows) {
    const InspectorRun run = inspectPages({"pages", "15220", "360", "0"});
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> headers;
    for (const std::string& line : run.lines)
        if (!startsWith(line, "    glyph ")) headers.push_back(line);
    const std::vector<std::string> expected = {"t=15220", "  page 4 time 2188", "  page 5 time 16", "t=360", "t=0"};
    EXPECT_EQ(headers, expected);
    EXPECT_EQ(run.lines.size(), 5u + 181u + 45u);
}

TEST_F(InspectPages, BadArgumentsExitOne) {
    const std::vector<std::string> bad[] = {
        // clang-format off
        {"pages"}, {"pages", "x"}, {"pages", "12abc"}, {"pages", "100", "nan"}, {"pages", "inf"}, {"pages", ""},
        {"pages", "-5"}, {"pages", "100", "-0.01"},
        // clang-format on
    };
    for (const std::vector<std::string>& arguments : bad) {
        const InspectorRun run = inspectPages(arguments);
        EXPECT_EQ(run.status, 1) << testing::PrintToString(arguments);
        EXPECT_TRUE(run.lines.empty()) << testing::PrintToString(arguments);
    }
    EXPECT_EQ(inspectPages({"pages", "--help"}).status, 0);
}
