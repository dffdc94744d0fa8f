// isoline-inspect's channel and slot dumps, run as the program itself.
#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/texel_assembly.h"

#include "tests/support/inspector_run.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test its own scratch folder and stops it before its body when the inspector cannot be
// executed: a fatal assertion in SetUp skips the body, so an unbuilt program shows up as that one
// message and not as a row of wrong exit statuses.
class InspectorDumps : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(access(inspectorPath.c_str(), X_OK), 0) << inspectorPath << " is not built"; }
    const ScratchFolder scratch{"isoline-inspect"};
    // Taken from scratch while the fixture is constructed, so it must stay declared after it:
    // members are initialised in declaration order.
    const std::string folder = scratch.path();
};

}  // namespace

TEST_F(InspectorDumps, ChannelsAreTheBuiltBytes) {
    // Only the last folder is made: a missing parent is an error, never built.
    EXPECT_EQ(runInspector({"channels", folder + "/new/inner"}), 3);
    EXPECT_TRUE(namesIn(folder).empty());
    ASSERT_EQ(runInspector({"channels", folder + "/new"}), 0);
    // The inspector filled its channels in its own process, so this one has to build them too
    // before channelTexels can serve as the reference.
    buildChannels();
    for (int n = 0; n < channelCount; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/channel-%02d.raw", n);
        const std::vector<uint8_t> bytes = readFileBytes(folder + "/new" + name);
        // A channel is a square of one byte per texel, so an edge of 128 means 16384 bytes.
        // Comparing whole vectors also compares their lengths, which makes a cut-off or overlong
        // dump fail.
        const std::vector<uint8_t> built(channelTexels(n), channelTexels(n) + channelEdge(n) * channelEdge(n));
        EXPECT_TRUE(bytes == built) << name;
    }
    EXPECT_EQ(namesIn(folder + "/new").size(), 31u);  // no temporary files left
}

// The same fault gives the same status whichever command meets it: 1 for an
// argument (a negative time among them), 3 for an output that cannot be written.
TEST_F(InspectorDumps, OneStatusPerFaultInEveryCommand) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the inspector meets it.
    std::ofstream(folder + "/file") << "not a folder";
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"channels", folder + "/file"}, 3},
        {{"textures", folder + "/file"}, 3},
        {{"meshes", folder + "/file"}, 3},
        {{"channels", folder + "/missing/inner"}, 3},
        {{"textures", folder + "/missing/inner"}, 3},
        {{"meshes", folder + "/missing/inner"}, 3},
        {{"channels"}, 1},
        {{"meshes"}, 1},
        {{"timeline", "-5"}, 1},
        {{"pages", "-5"}, 1},
        {{"fieldobject", "0", "-5"}, 1},
        {{"objects", "4", "-5"}, 1},
        {{"nosuchcommand"}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(runInspector(c.arguments), c.status) << testing::PrintToString(c.arguments);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"file"});  // no folder chain was made
    std::string help;
    ASSERT_EQ(runInspector({"--help"}, &help), 0);
    EXPECT_NE(help.find("Exit status, the same for every command"), std::string::npos) << help;
}

TEST_F(InspectorDumps, SlotsAreTheAssembledTexels) {
    ASSERT_EQ(runInspector({"textures", folder}), 0);
    buildChannels();
    // Room for slots up to 256 x 256 RGBA. A smaller slot overwrites only the front, so the tail
    // may keep bytes of earlier slots and must stay out of the comparison.
    std::vector<uint8_t> texels(256 * 256 * 4);
    for (int slot = 0; slot < textureSlotCount; slot++) {
        char name[32];
        std::snprintf(name, sizeof name, "/slot-%02d.rgba", slot);
        const TextureDescriptor& d = textureDescriptors[slot];
        assembleTexels(d, productionTexelSources(), texels.data());
        const std::vector<uint8_t> bytes = readFileBytes(folder + name);
        // Fatal because std::equal below takes its length from the file: a dump longer than the
        // buffer would make it read past the end of texels.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(slotEdge(d) * slotEdge(d) * 4)) << name;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), texels.begin())) << name;
    }
    EXPECT_EQ(namesIn(folder).size(), 42u);
}

TEST_F(InspectorDumps, UsageErrorsExitWithOne) {
    EXPECT_EQ(runInspector({"channels"}), 1);
    EXPECT_EQ(runInspector({"textures", "a", "b"}), 1);
    EXPECT_EQ(runInspector({"--help"}), 0);
    std::ofstream(folder + "/file") << "x";
    // Any failure will do here; OneStatusPerFaultInEveryCommand pins the exact status, 3.
    EXPECT_NE(runInspector({"channels", folder + "/file"}), 0);  // not a folder
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"file"});
}
