// The committed pictures are exactly what tools/assets/pictures/make_pictures.py draws, so they can be
// remade and improved from the script alone.
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {}  // namespace

// Runs the script once into a scratch folder, then compares its seven pictures one by one.
TEST(PictureGenerator, RemakesTheCommittedPicturesByteForByte) {
    const ScratchFolder dir("isoline-pictures");
    const std::vector<std::string> command = {"/usr/bin/python3",
                                              ISOLINE_SOURCE_DIR "/tools/assets/pictures/make_pictures.py", dir.path()};
    const ToolRun run = runTool(command);
    ASSERT_EQ(run.status, 0) << testing::PrintToString(command) << "\n" << run.err;
    for (int i = 0; i < 7; ++i) {
        // Adds the picture's number to any failure in this turn of the loop.
        SCOPED_TRACE("picture " + std::to_string(i));
        const std::string name = "picture-" + std::to_string(i) + ".jpg";
        const std::vector<uint8_t> made = readFileBytes(dir.path(name));
        const std::vector<uint8_t> committed = readFileBytes(std::string(ISOLINE_SOURCE_DIR) + "/assets/" + name);
        // Two empty vectors compare equal, so without this a pair of empty results would pass.
        ASSERT_FALSE(committed.empty());
        EXPECT_EQ(made.size(), committed.size());
        // A bool comparison avoids dumping both pictures on failure; the size check before it
        // still gives a first hint of how they differ.
        EXPECT_TRUE(made == committed) << "rerun the generator and commit assets/" << name;
    }
}
