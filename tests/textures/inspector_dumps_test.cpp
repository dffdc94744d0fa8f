// isoline-inspect's channel and slot dumps, run as the program itself.
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/texel_assembly.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string inspector = ISOLINE_BINARY_DIR "/tools/inspect/isoline-inspect";

int runInspector(const std::string& arguments) {
    const int status = std::system((inspector + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

class InspectorDumps : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(access(inspector.c_str(), X_OK), 0) << inspector << " is not built";
        char pattern[] = "/tmp/isoline-inspect-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!folder.empty()) std::system(("rm -rf " + folder).c_str());
    }
    std::string folder;
};

}  // namespace

TEST_F(InspectorDumps, ChannelsAreTheBuiltBytes) {
    ASSERT_EQ(runInspector("channels " + folder + "/new/inner"), 0);  // creates the folders
    buildChannels();
    for (int n = 0; n < channelCount; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/channel-%02d.raw", n);
        const std::vector<uint8_t> bytes = readFile(folder + "/new/inner" + name);
        const std::vector<uint8_t> built(channelTexels(n), channelTexels(n) + channelEdge(n) * channelEdge(n));
        EXPECT_TRUE(bytes == built) << name;
    }
    EXPECT_EQ(filesIn(folder + "/new/inner").size(), 31u);  // no temporary files left
}

TEST_F(InspectorDumps, SlotsAreTheAssembledTexels) {
    ASSERT_EQ(runInspector("textures " + folder), 0);
    buildChannels();
    std::vector<uint8_t> texels(256 * 256 * 4);
    for (int slot = 0; slot < textureSlotCount; slot++) {
        char name[32];
        std::snprintf(name, sizeof name, "/slot-%02d.rgba", slot);
        const TextureDescriptor& d = textureDescriptors[slot];
        assembleTexels(d, productionTexelSources(), texels.data());
        const std::vector<uint8_t> bytes = readFile(folder + name);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(slotEdge(d) * slotEdge(d) * 4)) << name;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), texels.begin())) << name;
    }
    EXPECT_EQ(filesIn(folder).size(), 42u);
}

TEST_F(InspectorDumps, UsageErrorsExitWithOne) {
    EXPECT_EQ(runInspector("channels"), 1);
    EXPECT_EQ(runInspector("textures a b"), 1);
    EXPECT_EQ(runInspector("--help >/dev/null"), 0);
    std::ofstream(folder + "/file") << "x";
    EXPECT_NE(runInspector("channels " + folder + "/file"), 0);  // not a folder
    EXPECT_EQ(filesIn(folder).size(), 1u);
}
