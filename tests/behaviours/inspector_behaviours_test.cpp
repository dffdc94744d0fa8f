// isoline-inspect's field-object and scene-object dumps, run as the program itself.
#include "tests/support/inspector_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// getline drops each newline and adds no empty entry after a final one, so a dump of three lines
// gives exactly three strings and an empty dump gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class BehaviourDumps : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a program that was not
    // built shows up as this one message instead of a string of failed runs.
    void SetUp() override { ASSERT_EQ(access(inspectorPath.c_str(), X_OK), 0) << inspectorPath << " is not built"; }
};

// The times go in out of order, 800 before 0, and the lines must come back in argument order. That
// order also lets the run at 0 show any state left over from 800.
TEST_F(BehaviourDumps, FieldObjectRow3FadesInAndEveryTimeStartsAfresh) {
    std::string text;
    ASSERT_EQ(runInspector({"fieldobject", "3", "800", "0", "2000"}, &text), 0);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 3u) << text;
    int indexCount[3];
    int alpha[3];
    const char* prefixes[3] = {"t=800 row=3 mesh=36 ", "t=0 row=3 mesh=36 ", "t=2000 row=3 mesh=36 "};
    for (int k = 0; k < 3; k++) {
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        ASSERT_EQ(lines[k].rfind(prefixes[k], 0), 0u) << lines[k];
        // Scanning starts just past the prefix. Both conversions must succeed, as the two arrays
        // are uninitialised until then and are read below.
        ASSERT_EQ(std::sscanf(lines[k].c_str() + std::string(prefixes[k]).size(), "indexCount=%d alpha=%d",
                              &indexCount[k], &alpha[k]),
                  2)
            << lines[k];
        EXPECT_GT(indexCount[k], 0) << lines[k];
        EXPECT_EQ(indexCount[k] % 3, 0) << lines[k];
    }
    EXPECT_EQ(alpha[0], 52);
    EXPECT_EQ(alpha[1], 0);
    EXPECT_EQ(alpha[2], 255);
    // t = 0 after t = 800 gives what t = 0 gives alone.
    std::string alone;
    ASSERT_EQ(runInspector({"fieldobject", "3", "0"}, &alone), 0);
    // linesOf removed the newline, so it is put back to compare the whole output.
    EXPECT_EQ(alone, lines[1] + "\n");
    // Row 1 does not fade: at t = 800, where row 3 is at 52, it is already opaque.
    ASSERT_EQ(runInspector({"fieldobject", "1", "800"}, &text), 0);
    EXPECT_NE(text.find(" alpha=255\n"), std::string::npos) << text;
}

TEST_F(BehaviourDumps, ObjectsShowScene4AfterItsBehaviours) {
    std::string text;
    ASSERT_EQ(runInspector({"objects", "4", "100"}, &text), 0);
    const std::vector<std::string> lines = linesOf(text);
    // Fatal on a mismatch, because the fixed indices below reach up to lines[171].
    ASSERT_EQ(lines.size(), 172u);
    EXPECT_EQ(lines[0].rfind("object 0 group 0 mesh 36 colour ", 0), 0u) << lines[0];
    // The two SplitPanel halves: the first above and turned, the second below.
    EXPECT_EQ(lines[2],
              "object 2 group 2 mesh 19 colour 255 255 255 128 position 0 0.439999998 0 rotation 0 0 180 scale 1 1 1");
    EXPECT_EQ(lines[3],
              "object 3 group 2 mesh 19 colour 255 255 255 128 position 0 -0.439999998 0 rotation 0 0 0 scale 1 1 1");
    EXPECT_EQ(lines[171].rfind("object 171 group 17 mesh 1 ", 0), 0u) << lines[171];
}

TEST_F(BehaviourDumps, ObjectsShowTheFlashAlpha) {
    struct Case {
        const char* scene;
        const char* time;
        const char* line;
    };
    // The flash curve is read at a quarter of the time: 64 gives key 16, which is dark; 0 gives
    // 272/256, clamped to 255; 16 gives key 4, 96/256 x 255 = 95.6, truncated to 95.
    const Case cases[] = {
        {"11", "64", "object 0 group 0 mesh 17 colour 255 255 255 0 position 0 0 0 rotation 0 0 0 scale 1 1 1"},
        {"12", "0", "object 0 group 0 mesh 13 colour 255 255 255 255 position 0 0 0 rotation 0 0 0 scale 1 1 1"},
        {"12", "16", "object 0 group 0 mesh 13 colour 255 255 255 95 position 0 0 0 rotation 0 0 0 scale 1 1 1"},
    };
    for (const Case& c : cases) {
        std::string text;
        ASSERT_EQ(runInspector({"objects", c.scene, c.time}, &text), 0) << c.scene << " " << c.time;
        EXPECT_EQ(text, std::string(c.line) + "\n") << c.scene << " " << c.time;
    }
    std::string empty;
    // The exit code tells an empty scene from a refused one: both leave the text empty, but a
    // refusal returns 1.
    ASSERT_EQ(runInspector({"objects", "1", "0"}, &empty), 0);  // scene 1 has no objects
    EXPECT_EQ(empty, "");
    // Scene 0, which the timeline shows for a track that draws nothing, has none either.
    ASSERT_EQ(runInspector({"objects", "0", "5"}, &empty), 0);
    EXPECT_EQ(empty, "");
}

TEST_F(BehaviourDumps, RefuseBadArgumentsAndExplainThemselves) {
    // Numbers must parse whole, so 1e and 4.5 are refused, as are nan and negatives. fieldobject
    // accepts several times, objects exactly one.
    const std::vector<std::string> bad[] = {
        // clang-format off
        {"fieldobject"}, {"fieldobject", "3"}, {"fieldobject", "5", "0"}, {"fieldobject", "-1", "0"},
        {"fieldobject", "x", "0"}, {"fieldobject", "3", "1e"}, {"fieldobject", "3", "nan"},
        {"fieldobject", "3", "-5"}, {"objects", "4", "-1"}, {"objects", "-1", "5"},
        {"objects"}, {"objects", "4"}, {"objects", "15", "5"},
        {"objects", "4", "abc"}, {"objects", "4", "1", "2"}, {"objects", "4.5", "1"},
        // clang-format on
    };
    for (const std::vector<std::string>& arguments : bad) {
        std::string text;
        EXPECT_EQ(runInspector(arguments, &text), 1) << testing::PrintToString(arguments);
        EXPECT_EQ(text, "") << testing::PrintToString(arguments);
    }
    std::string help;
    ASSERT_EQ(runInspector({"fieldobject", "--help"}, &help), 0);
    EXPECT_EQ(help.rfind("usage: isoline-inspect fieldobject ROW T1", 0), 0u) << help;
    ASSERT_EQ(runInspector({"objects", "--help"}, &help), 0);
    EXPECT_EQ(help.rfind("usage: isoline-inspect objects SCENE T", 0), 0u) << help;
}

}  // namespace
