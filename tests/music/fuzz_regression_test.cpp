// Every input the fuzzer found a fault with, replayed the way the fuzzer runs it.
#include "tests/music/music_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>

// Reads the regression files one by one and starts each from memory with startPlayer. A module
// refused as NotLoaded passes; one that loads must report Playing and get through 400 fillBlock
// calls before stopPlayer releases it.
TEST(FuzzRegressions, EveryFileLoadsOrFailsCleanlyAndPlays) {
    const std::string dir = std::string(ISOLINE_SOURCE_DIR) + "/tests/music/fuzz_regressions";
    DIR* listing = opendir(dir.c_str());
    ASSERT_NE(listing, nullptr);
    int files = 0;
    while (dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = dir + "/" + entry->d_name;
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::vector<uint8_t> bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        ++files;
        PlayerDesc desc = {};
        // The lowest rate startPlayer accepts keeps the mixing cheap: a block is then 20 frames,
        // so the 400 blocks below cover 8000 frames, or 8 seconds of song.
        desc.rate = 1000;
        desc.output = PlayerOutput::Blocks;
        const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc);
        if (started.status == PlayerStatus::NotLoaded) continue;
        ASSERT_EQ(started.status, PlayerStatus::Playing) << entry->d_name;
        for (int block = 0; block < 400; ++block) fillBlock();
        stopPlayer(started.song);
        SUCCEED() << entry->d_name;
    }
    closedir(listing);
    EXPECT_GT(files, 0);
}
