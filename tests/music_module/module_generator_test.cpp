// The committed module is what its generator writes, and an independent
// player (when installed) reads it without complaint.
#include "assets/embedded.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {}  // namespace

// Compares three copies: freshly generated, committed and embedded. A change to the script or to
// the file alone makes it fail.
TEST(MusicGenerator, ReproducesTheCommittedModule) {
    const ScratchFolder folder("isoline-music");
    const std::string out = folder.path("music.xm");
    const std::vector<std::string> command = {"/usr/bin/python3",
                                              ISOLINE_SOURCE_DIR "/tools/assets/music/make_music.py", "--output", out};
    const ToolRun run = runTool(command);
    // Stops here on a failed run, since the output file would then say nothing about the
    // generator.
    ASSERT_EQ(run.status, 0) << testing::PrintToString(command) << "\n" << run.err;
    std::vector<uint8_t> made = readFileBytes(out);
    std::vector<uint8_t> committed = readFileBytes(ISOLINE_SOURCE_DIR "/assets/music.xm");
    EmbeddedAsset embedded = assetMusic();
    ASSERT_FALSE(made.empty());
    // Comparing to a bool keeps a mismatch from printing both files byte by byte.
    EXPECT_TRUE(made == committed) << "regenerate assets/music.xm and commit it";
    EXPECT_TRUE(committed == std::vector<uint8_t>(embedded.data, embedded.data + embedded.size));
}

TEST(MusicGenerator, IndependentPlayerLoadsItWithoutWarnings) {
    if (!programOnPath("openmpt123")) GTEST_SKIP() << "openmpt123 not installed";
    const ToolRun run = runTool({"openmpt123", "--info", ISOLINE_SOURCE_DIR "/assets/music.xm"});
    // Both streams are joined so that the searches work whichever one the player writes to.
    const std::string info = run.out + run.err;
    EXPECT_NE(info.find("Channels...: 8"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples....: 20"), std::string::npos) << info;
    // Leaving out the first letter matches both "Warning" and "warning".
    EXPECT_EQ(info.find("arning"), std::string::npos) << info;
}
