// isoline-inspect's command line, common to every command: help, options that are
// never folders, times in whole hundredths, the dump folder rule, and standard
// output that fails.
#include "tests/support/inspector_run.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const commands[] = {"channels", "textures",    "cases",   "meshes",
                                "timeline", "fieldobject", "objects", "pages"};

ToolRun inspect(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> command = {inspectorPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Run from the scratch folder: a help taken for a folder name would be made here.
    const std::string back = std::string(getcwd(nullptr, 0));
    EXPECT_EQ(chdir(folder.c_str()), 0);
    ToolRun run = runTool(command);
    EXPECT_EQ(chdir(back.c_str()), 0);
    return run;
}

// 'channels --help' made a folder named --help and wrote 31 dumps into it.
TEST(InspectCommandLine, EveryCommandHasItsHelp) {
    const ScratchFolder scratch{"isoline-inspect-help"};
    for (const char* command : commands) {
        for (const char* help : {"--help", "-h"}) {
            const ToolRun r = inspect({command, help}, scratch.path());
            EXPECT_EQ(r.status, 0) << command << " " << help << ": " << r.err;
            EXPECT_EQ(r.out.rfind(std::string("usage: isoline-inspect ") + command, 0), 0u)
                << command << " " << help << ": " << r.out;
            EXPECT_TRUE(namesIn(scratch.path()).empty()) << command << " " << help << " wrote files";
        }
    }
}

TEST(InspectCommandLine, AnOptionIsNeverAFolder) {
    const ScratchFolder scratch{"isoline-inspect-options"};
    for (const char* command : {"channels", "textures", "meshes"}) {
        for (const char* option : {"--hlep", "-x", "-"}) {
            const ToolRun r = inspect({command, option}, scratch.path());
            EXPECT_EQ(r.status, 1) << command << " " << option;
            EXPECT_NE(r.err.find(std::string("unknown option '") + option + "'"), std::string::npos) << r.err;
            EXPECT_TRUE(namesIn(scratch.path()).empty()) << command << " " << option << " made a folder";
        }
    }
}

// A folder that holds anything would mix two runs' dumps: refused unless asked.
TEST(InspectCommandLine, DumpFolderIsNotReusedUnasked) {
    const ScratchFolder scratch{"isoline-inspect-reuse"};
    ASSERT_EQ(runInspector({"channels", scratch.path("d")}), 0);
    const std::vector<std::string> first = namesIn(scratch.path("d"));
    ASSERT_EQ(first.size(), 31u);
    std::ofstream(scratch.path("d/mine.txt")) << "kept";
    const ToolRun refused = inspect({"textures", scratch.path("d")}, scratch.path());
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("give --overwrite"), std::string::npos) << refused.err;
    EXPECT_EQ(namesIn(scratch.path("d")).size(), 32u);
    EXPECT_EQ(runInspector({"channels", scratch.path("d"), "--overwrite"}), 0);
    EXPECT_EQ(runInspector({"--overwrite", "channels"}), 1);  // an option is no command
    EXPECT_EQ(readFileText(scratch.path("d/mine.txt")), "kept");
}

// Times are clock units: 'timeline 95.5' silently meant 0.955 s.
TEST(InspectCommandLine, TimesAreWholeHundredths) {
    const ScratchFolder scratch{"isoline-inspect-times"};
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;  // in stderr when refused
    } cases[] = {
        {{"timeline", "9550"}, 0, ""},
        {{"timeline", "0", "17375"}, 0, ""},
        {{"timeline", "95.5"}, 1, "'95.5' is not a time in whole hundredths of a second (clock units: 9550 is 95.5 s)"},
        {{"timeline", "1e3"}, 1, "whole hundredths"},
        {{"timeline", "0x10"}, 1, "whole hundredths"},
        {{"timeline", "-5"}, 1, "times start at 0"},
        {{"pages", "100.5"}, 1, "give hundredths, not seconds"},
        {{"objects", "4", "7.5"}, 1, "whole hundredths"},
        {{"fieldobject", "0", "1.5"}, 1, "whole hundredths"},
    };
    for (const Case& c : cases) {
        const ToolRun r = inspect(c.arguments, scratch.path());
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.arguments) << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// 'cases' writes its table in one call, past the stream's buffer: a failure there
// was lost and the status was 0.
TEST(InspectCommandLine, FailedStandardOutputIsNamed) {
    for (const std::string arguments : {"cases", "timeline 100", "--help", "pages --help"}) {
        const ToolRun r = runTool({"/bin/sh", "-c", "exec " + inspectorPath + " " + arguments + " > /dev/full"});
        EXPECT_EQ(r.status, 3) << arguments;
        EXPECT_NE(r.err.find("cannot write standard output: No space left on device"), std::string::npos)
            << arguments << ": " << r.err;
    }
}

}  // namespace
