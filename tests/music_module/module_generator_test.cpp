// The committed module is what its generator writes, and an independent
// player (when installed) reads it without complaint.
#include "assets/embedded.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string runAndCapture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(MusicGenerator, ReproducesTheCommittedModule) {
    std::string out = std::string(ISOLINE_BINARY_DIR) + "/music_module_regenerated.xm";
    std::remove(out.c_str());
    std::string command = "/usr/bin/python3 " ISOLINE_SOURCE_DIR "/tools/assets/music/make_music.py --output " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> made = readFile(out);
    std::vector<uint8_t> committed = readFile(ISOLINE_SOURCE_DIR "/assets/music.xm");
    EmbeddedAsset embedded = assetMusic();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == committed) << "regenerate assets/music.xm and commit it";
    EXPECT_TRUE(committed == std::vector<uint8_t>(embedded.data, embedded.data + embedded.size));
    std::remove(out.c_str());
}

TEST(MusicGenerator, IndependentPlayerLoadsItWithoutWarnings) {
    if (std::system("command -v openmpt123 >/dev/null 2>&1") != 0) GTEST_SKIP() << "openmpt123 not installed";
    std::string info = runAndCapture("openmpt123 --info " ISOLINE_SOURCE_DIR "/assets/music.xm 2>&1");
    EXPECT_NE(info.find("Channels...: 8"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples....: 20"), std::string::npos) << info;
    EXPECT_EQ(info.find("arning"), std::string::npos) << info;
}
