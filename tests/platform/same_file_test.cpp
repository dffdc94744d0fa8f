// platformSameFile: the tools refuse an output that is one of their inputs, by
// whatever name it is reached.
#include "platform/files.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

TEST(SameFile, OneFileByEveryNameAndNoOtherFile) {
    const ScratchFolder scratch{"isoline-same-file"};
    const std::string a = scratch.path("a.xm"), b = scratch.path("b.xm");
    std::ofstream(a) << "module";
    std::ofstream(b) << "module";  // the same bytes, another file
    ASSERT_EQ(mkdir(scratch.path("sub").c_str(), 0777), 0);
    ASSERT_EQ(symlink(a.c_str(), scratch.path("link").c_str()), 0);
    ASSERT_EQ(symlink("../a.xm", scratch.path("sub/relative-link").c_str()), 0);
    ASSERT_EQ(symlink(scratch.path("link").c_str(), scratch.path("link-to-link").c_str()), 0);
    ASSERT_EQ(link(a.c_str(), scratch.path("hard").c_str()), 0);
    ASSERT_EQ(symlink(scratch.path("new.wav").c_str(), scratch.path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string first, second;
        bool same;
    } cases[] = {
        {a, a, true},
        {a, scratch.path("sub/../a.xm"), true},  // another spelling of the path
        {a, scratch.path("link"), true},         // a symbolic link to it
        {a, scratch.path("sub/relative-link"), true},
        {a, scratch.path("link-to-link"), true},
        {a, scratch.path("hard"), true},                                  // a hard link: the same inode
        {a, b, false},                                                    // equal contents are not one file
        {a, scratch.path("new.wav"), false},                              // a new name beside it
        {scratch.path("new.wav"), scratch.path("sub/../new.wav"), true},  // one new name, two spellings
        {scratch.path("new.wav"), scratch.path("dangling"), true},        // a link that names the new file
        {scratch.path("new.wav"), scratch.path("sub/new.wav"), false},    // the same name in another folder
        {scratch.path("fifo"), scratch.path("fifo"), true},
        {"-", "-", false},  // standard output is no file by name
        {a, "-", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platformSameFile(c.first, c.second), c.same) << c.first << " vs " << c.second;
        EXPECT_EQ(platformSameFile(c.second, c.first), c.same) << c.second << " vs " << c.first;
    }
}

TEST(SameFile, OwnProgramIsThisTest) {
    EXPECT_TRUE(platformSameFile(platformOwnProgram(), "/proc/self/exe"));
    EXPECT_FALSE(platformSameFile(platformOwnProgram(), ISOLINE_SOURCE_DIR "/CMakeLists.txt"));
}

TEST(OutputExists, OnlyARegularFileIsReplaced) {
    const ScratchFolder scratch{"isoline-output-exists"};
    std::ofstream(scratch.path("file")) << "x";
    ASSERT_EQ(symlink(scratch.path("file").c_str(), scratch.path("link").c_str()), 0);
    ASSERT_EQ(symlink(scratch.path("none").c_str(), scratch.path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0600), 0);
    EXPECT_TRUE(platformOutputExists(scratch.path("file")));
    EXPECT_TRUE(platformOutputExists(scratch.path("link")));  // its target would be replaced
    EXPECT_FALSE(platformOutputExists(scratch.path("none")));
    EXPECT_FALSE(platformOutputExists(scratch.path("dangling")));
    EXPECT_FALSE(platformOutputExists(scratch.path("fifo")));  // written in place
    EXPECT_FALSE(platformOutputExists("/dev/null"));
    EXPECT_FALSE(platformOutputExists("-"));
}

}  // namespace
