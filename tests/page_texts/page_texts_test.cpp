// The committed page texts: each keeps the shape the text layout was tuned for,
// uses only characters the font has, is what the program embeds, and is what the
// generator writes.
#include "assets/embedded.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kGlyphString = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789";

struct Shape {
    size_t bytes, lines, longestLine, glyphCharacters;
};

// Per page, as the layout needs them.
const Shape kShapes[6] = {
    {15, 1, 15, 15}, {171, 9, 29, 134}, {229, 12, 29, 157}, {288, 14, 32, 223}, {256, 12, 31, 181}, {51, 2, 28, 45},
};

std::string pageName(int page) { return "page-" + std::to_string(page) + ".txt"; }

std::string committedPage(int page) {
    return readFileText(std::string(ISOLINE_SOURCE_DIR) + "/assets/" + pageName(page));
}

// Lines are separated by single newlines; a final newline leaves an empty last line.
Shape shapeOf(const std::string& text) {
    Shape shape{text.size(), 1, 0, 0};
    size_t line = 0;
    for (char c : text) {
        if (c == '\n') {
            shape.lines++;
            line = 0;
            continue;
        }
        shape.longestLine = std::max(shape.longestLine, ++line);
        if (c != ' ') shape.glyphCharacters++;
    }
    return shape;
}

EmbeddedAsset embeddedPage(int page) {
    EmbeddedAsset (*const pages[6])() = {assetPage0, assetPage1, assetPage2, assetPage3, assetPage4, assetPage5};
    return pages[page]();
}

}  // namespace

TEST(PageTexts, EachKeepsItsShape) {
    for (int page = 0; page < 6; page++) {
        const Shape shape = shapeOf(committedPage(page));
        const Shape& want = kShapes[page];
        EXPECT_EQ(shape.bytes, want.bytes) << pageName(page);
        EXPECT_EQ(shape.lines, want.lines) << pageName(page);
        EXPECT_EQ(shape.longestLine, want.longestLine) << pageName(page);
        EXPECT_EQ(shape.glyphCharacters, want.glyphCharacters) << pageName(page);
    }
    // Page 4 ends with a newline: its twelfth line is the empty one after it.
    EXPECT_EQ(committedPage(4).back(), '\n');
}

TEST(PageTexts, UseOnlyCharactersTheFontHas) {
    for (int page = 0; page < 6; page++) {
        const std::string text = committedPage(page);
        for (size_t i = 0; i < text.size(); i++) {
            const char c = text[i];
            const bool known = c == ' ' || c == '\n' || (c != '\0' && std::strchr(kGlyphString, c));
            EXPECT_TRUE(known) << pageName(page) << " byte " << i << " is " << int(static_cast<unsigned char>(c));
        }
    }
}

TEST(PageTexts, EmbeddedAreTheCommittedFilesZeroTerminated) {
    for (int page = 0; page < 6; page++) {
        const EmbeddedAsset asset = embeddedPage(page);
        const std::string text = committedPage(page);
        ASSERT_EQ(asset.size, text.size()) << pageName(page);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(asset.data), asset.size), text) << pageName(page);
        EXPECT_EQ(asset.data[asset.size], 0) << pageName(page);
    }
}

TEST(PageGenerator, ReproducesTheCommittedFiles) {
    const ScratchFolder folder("isoline-pages");
    const std::vector<std::string> command = {
        "/usr/bin/python3", ISOLINE_SOURCE_DIR "/tools/assets/pages/make_pages.py", "--output-dir", folder.path()};
    const ToolRun run = runTool(command);
    ASSERT_EQ(run.status, 0) << testing::PrintToString(command) << "\n" << run.err;
    for (int page = 0; page < 6; page++) {
        EXPECT_EQ(readFileText(folder.path(pageName(page))), committedPage(page))
            << "run tools/assets/pages/make_pages.py and commit assets/" << pageName(page);
    }
}
