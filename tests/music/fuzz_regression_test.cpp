// Every input the fuzzer found a fault with, replayed the way the fuzzer runs it.
#include "tests/music/music_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>

// Walks the regression folder and pushes each file's bytes through loadBytes. A null song is an
// accepted outcome; a song that loads is started and rendered for 400 blocks, so faults in
// playback show as well as faults in loading.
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
        // An int, so that EOF stays distinct from the byte 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        ++files;
        setOutputRate(1000);
        SongPtr song = loadBytes(bytes);
        if (!song) continue;
        startSongState(song.get());
        ASSERT_TRUE(allocateBuffers());
        sharedPlayerState.nextRingBlock = 0;
        for (int block = 0; block < 400; ++block) fillBlock();
        SUCCEED() << entry->d_name;
    }
    closedir(listing);
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}
