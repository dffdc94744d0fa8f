// isoline-inspect's cube case and mesh dumps, run as the program itself.
#include "geometry/case_tables.h"
#include "geometry/state.h"
#include "tests/support/inspector_run.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the inspector as a program of its own and checks its exit codes, its printed text and the
// files it writes. The expected case rows are derived in the test's process, while mesh totals and
// a few sample rows are fixed numbers. The scratch member is declared before folder because folder
// is initialised from its path.
class GeometryDumps : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(access(inspectorPath.c_str(), X_OK), 0) << inspectorPath << " is not built"; }
    const ScratchFolder scratch{"isoline-geometry"};
    const std::string folder = scratch.path();
};

TEST_F(GeometryDumps, CasesListEveryConfigurationInDerivedOrder) {
    std::string text;
    ASSERT_EQ(runInspector({"cases"}, &text), 0);
    // Fills cubeCaseBytes in this process; the inspector's own table is out of reach, so only its
    // text can be compared.
    deriveCubeCases();
    std::istringstream lines(text);
    std::string line;
    int c = 0;
    for (; std::getline(lines, line); c++) {
        // Byte 0 of a row is the triangle count and three numbers follow for each triangle: row 6
        // starts with 4 and has 12 more.
        std::string expected = std::to_string(c) + ": " + std::to_string(geometryState.cubeCaseBytes[c][0]);
        for (int k = 0; k < 3 * geometryState.cubeCaseBytes[c][0]; k++)
            expected += " " + std::to_string(geometryState.cubeCaseBytes[c][1 + k]);
        ASSERT_EQ(line, expected);
    }
    // The loop compares just the lines that were printed, so this count is what catches output
    // that stops early.
    EXPECT_EQ(c, 256);
    EXPECT_NE(text.find("\n6: 4 1 10 3 1 2 10 1 0 2 1 9 0\n"), std::string::npos);
    EXPECT_EQ(runInspector({"cases", "extra"}), 1);
}

TEST_F(GeometryDumps, MeshesWritesTheStoreAndEveryMesh) {
    ASSERT_EQ(runInspector({"meshes", folder + "/out"}), 0);
    const std::string dir = folder + "/out";
    // One meshes.txt plus a .vtx and an .idx file for each of 132 meshes makes 265 names.
    EXPECT_EQ(namesIn(dir).size(), 1u + 2 * 132);
    std::istringstream lines(readFileText(dir + "/meshes.txt"));
    std::string line;
    int n = 0, total = 0;
    for (; std::getline(lines, line); n++) {
        int number, first, slots, indices, capacity, material;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d first=%d slots=%d indices=%d capacity=%d material=%d", &number, &first,
                              &slots, &indices, &capacity, &material),
                  6)
            << line;
        EXPECT_EQ(number, n);
        // Meshes lie back to back: each one starts at the sum of the slots before it.
        EXPECT_EQ(first, total);
        total += slots;
        char name[32];
        std::snprintf(name, sizeof name, "/mesh-%03d.vtx", n);
        // A vertex takes 36 bytes and an index 4, so mesh 1 with 4 slots and 6 indices gives files
        // of 144 and 24 bytes.
        EXPECT_EQ(readFileText(dir + name).size(), static_cast<size_t>(slots) * 36) << name;
        std::snprintf(name, sizeof name, "/mesh-%03d.idx", n);
        EXPECT_EQ(readFileText(dir + name).size(), static_cast<size_t>(indices) * 4) << name;
    }
    EXPECT_EQ(n, 132);
    EXPECT_EQ(total, 179244);
    EXPECT_NE(readFileText(dir + "/meshes.txt").find("\n1 first=4 slots=4 indices=6 capacity=6 material=8\n"),
              std::string::npos);
    EXPECT_NE(readFileText(dir + "/meshes.txt").find("\n44 first=107260 slots=32768 "), std::string::npos);
}

TEST_F(GeometryDumps, MeshesRefusesBadArgumentsAndWritesNothing) {
    EXPECT_EQ(runInspector({"meshes"}), 1);
    EXPECT_EQ(runInspector({"meshes", "a", "b"}), 1);
    std::ofstream(folder + "/file") << "x";
    EXPECT_EQ(runInspector({"meshes", folder + "/file"}), 3);  // a file, not a folder: cannot write
    // The listing shows that the failed run left nothing beside the file made here.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"file"});
}

}  // namespace
