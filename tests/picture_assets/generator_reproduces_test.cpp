// The committed pictures are exactly what tools/assets/pictures/make_pictures.py draws, so they can be
// remade and improved from the script alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PictureGenerator, RemakesTheCommittedPicturesByteForByte) {
    std::string dir = std::string(ISOLINE_BINARY_DIR) + "/picture-generator-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string command = "/usr/bin/python3 '" + std::string(ISOLINE_SOURCE_DIR) +
                                "/tools/assets/pictures/make_pictures.py' '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const std::string name = "/picture-" + std::to_string(i) + ".jpg";
        const std::vector<char> made = readFile(dir + name);
        const std::vector<char> committed = readFile(std::string(ISOLINE_SOURCE_DIR) + "/assets" + name);
        ASSERT_FALSE(committed.empty());
        EXPECT_EQ(made.size(), committed.size());
        EXPECT_TRUE(made == committed) << "rerun the generator and commit assets" << name;
        std::remove((dir + name).c_str());
    }
    rmdir(dir.c_str());
}
