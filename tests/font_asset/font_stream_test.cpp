// The committed glyph font: 42 triangle records in glyph order that tile each glyph exactly,
// within the vertex budget and the proportions the text layout was tuned for.
#include "assets/embedded.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Parses the committed font file into glyphs, checks their counts, vertex numbers, winding,
// overlaps and proportions, and compares the file with the embedded copy and with fresh generator
// output. The fixture reads and parses the file again before each of its tests, so a stream that
// ends early or has bytes left over fails there and the test body does not run. The stream holds
// no characters: a record's position in this string names its glyph, so the order here must match
// the order in the file.
const char* const kGlyphString = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789";
constexpr int kGlyphCount = 42;
constexpr int kMaxVertices = 48;

struct Point {
    int x, y;  // 1/255 units
};

struct Glyph {
    char name;
    std::vector<Point> vertices;
    std::vector<std::array<int, 3>> triangles;  // vertex numbers within the glyph
};

// Read from the source tree at run time, separately from the copy that assetFont() returns, so the
// two can be compared.
std::vector<uint8_t> committedFont() { return readFileBytes(std::string(ISOLINE_SOURCE_DIR) + "/assets/font.bin"); }

// Reads the stream front to back; `complete` is false when a record runs past the end.
struct FontReader {
    // A reference, not a copy: the vector has to outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    bool complete = true;

    int next() {
        if (pos >= bytes.size()) {
            complete = false;
            return 0;
        }
        // Every value in the stream is one signed byte, so 200 reads as -56. This is how
        // coordinates left of or below the origin are stored.
        return static_cast<int8_t>(bytes[pos++]);
    }
};

// A record is a vertex count n, a triangle count t, n pairs of x and y, then t triples of vertex
// numbers: 2 + 2n + 3t bytes. With 4 vertices and 2 triangles that is 16. A truncated stream still
// yields a last glyph padded with zeros, so check `complete` before using the result.
std::vector<Glyph> parse(const std::vector<uint8_t>& bytes, bool* complete, size_t* used) {
    FontReader reader{bytes};
    std::vector<Glyph> glyphs;
    for (int g = 0; g < kGlyphCount && reader.complete; ++g) {
        Glyph glyph;
        glyph.name = kGlyphString[g];
        // The counts are signed bytes too. They reach 127 at most, which bounds the loops below
        // even when the input has run out, and a negative count gives an empty list.
        const int n = reader.next();
        const int t = reader.next();
        for (int k = 0; k < n; ++k) {
            const int x = reader.next();
            glyph.vertices.push_back({x, reader.next()});
        }
        for (int k = 0; k < t; ++k) {
            const int a = reader.next();
            const int b = reader.next();
            glyph.triangles.push_back({a, b, reader.next()});
        }
        glyphs.push_back(glyph);
    }
    *complete = reader.complete;
    *used = reader.pos;
    return glyphs;
}

// Twice the signed area: negative for clockwise corners seen from +z (y up).
int64_t cross(Point o, Point a, Point b) { return int64_t(a.x - o.x) * (b.y - o.y) - int64_t(a.y - o.y) * (b.x - o.x); }

// Two convex shapes whose interiors are disjoint are separated by the line through one of
// their edges, so checking the six edge lines decides it; sharing an edge is not overlapping.
bool interiorsOverlap(const std::array<Point, 3>& t, const std::array<Point, 3>& u) {
    // Both triangles must be clockwise, since the sign test below takes non-negative as outside.
    // Each triangle in turn supplies the edges. For the edge (0, 10) to (10, 0), the corners (10,
    // 0), (0, 10) and (10, 10) give 0, 0 and 100: none is inside, so that line separates the two.
    const std::array<Point, 3>* pair[2][2] = {{&t, &u}, {&u, &t}};
    for (auto& p : pair) {
        const auto& tri = *p[0];
        const auto& other = *p[1];
        for (int i = 0; i < 3; ++i) {
            Point a = tri[i], b = tri[(i + 1) % 3];
            bool separated = true;
            for (Point q : other) separated = separated && cross(a, b, q) >= 0;  // outside a clockwise edge
            if (separated) return false;
        }
    }
    return true;
}

struct Extent {
    int minX, minY, maxX, maxY;
};

Extent extentOf(const Glyph& g) {
    // Starts at the opposite ends of the signed byte range, so the first vertex replaces all four
    // values. A glyph without vertices keeps this inverted box, whose width is -255.
    Extent e{127, 127, -128, -128};
    for (Point p : g.vertices) {
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

// The overlap check itself, on clockwise triangles: touching is allowed, any shared interior is not.
TEST(TriangleOverlap, SeparatesTouchingFromOverlapping) {
    using Tri = std::array<Point, 3>;
    const Tri base{{{0, 0}, {0, 10}, {10, 0}}};
    const struct {
        Tri other;
        bool overlap;
        const char* what;
    } cases[] = {
        {{{{10, 0}, {0, 10}, {10, 10}}}, false, "shares the long edge"},
        {{{{10, 0}, {20, 10}, {20, 0}}}, false, "shares a corner"},
        {{{{0, 0}, {-5, 5}, {0, 10}}}, false, "shares the left edge from outside"},
        {{{{30, 30}, {30, 40}, {40, 30}}}, false, "far away"},
        {base, true, "the same triangle"},
        {{{{1, 1}, {1, 3}, {3, 1}}}, true, "inside"},
        {{{{5, -5}, {5, 20}, {6, -5}}}, true, "a sliver through the middle"},
        {{{{-1, 4}, {4, 9}, {4, 4}}}, true, "poking in over an edge"},
    };
    // Both orders are tried because the separating edge may belong to either triangle. The sliver
    // matters most: neither triangle has a corner inside the other, so a test that only looked for
    // contained corners would miss it.
    for (const auto& c : cases) {
        EXPECT_EQ(interiorsOverlap(base, c.other), c.overlap) << c.what;
        EXPECT_EQ(interiorsOverlap(c.other, base), c.overlap) << c.what;
    }
}

class FontStream : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = committedFont();
        ASSERT_FALSE(bytes.empty()) << "assets/font.bin is missing";
        bool complete = false;
        size_t used = 0;
        glyphs = parse(bytes, &complete, &used);
        ASSERT_TRUE(complete) << "a record runs past the end of the stream";
        ASSERT_EQ(glyphs.size(), size_t(kGlyphCount));
        ASSERT_EQ(used, bytes.size()) << "bytes after the 42nd record";
    }

    // The character must occur in kGlyphString, as the result of find is used directly as an
    // index: '-' is 0, 'a' is 1 and '.' is 31.
    const Glyph& glyph(char c) const { return glyphs[std::string(kGlyphString).find(c)]; }

    std::vector<uint8_t> bytes;
    std::vector<Glyph> glyphs;
};

TEST_F(FontStream, FortyTwoRecordsInAboutFourKilobytes) {
    EXPECT_GE(bytes.size(), 2000u);
    EXPECT_LE(bytes.size(), 5000u);
}

TEST_F(FontStream, RecordsStayWithinTheVertexBudgetAndTheirOwnVertices) {
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(std::string("glyph ") + g.name);
        EXPECT_GE(g.vertices.size(), 3u);
        EXPECT_LE(g.vertices.size(), size_t(kMaxVertices));
        EXPECT_GE(g.triangles.size(), 1u);
        std::vector<bool> usedVertex(g.vertices.size(), false);
        for (const auto& t : g.triangles) {
            for (int i : t) {
                // These stop the test instead of merely recording a failure, because i indexes
                // usedVertex just below. The lower bound counts: a byte of 128 or more arrives as
                // a negative number.
                ASSERT_GE(i, 0);
                ASSERT_LT(i, int(g.vertices.size()));
                usedVertex[i] = true;
            }
        }
        // A vertex no triangle uses would still widen the glyph's box, and so its spacing.
        for (size_t k = 0; k < usedVertex.size(); ++k) EXPECT_TRUE(usedVertex[k]) << "vertex " << k;
    }
}

TEST_F(FontStream, TrianglesAreClockwiseAndDoNotOverlap) {
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(std::string("glyph ") + g.name);
        std::vector<std::array<Point, 3>> corners;
        for (const auto& t : g.triangles) {
            std::array<Point, 3> c{g.vertices[t[0]], g.vertices[t[1]], g.vertices[t[2]]};
            // The overlap check further down relies on this winding, because a reversed triangle
            // would swap its inside and outside. The corners (0, 0), (0, 10), (10, 0) give -100,
            // and three corners on one line give 0, which fails as well.
            EXPECT_LT(cross(c[0], c[1], c[2]), 0)
                << "triangle " << corners.size() << " is counter-clockwise or degenerate";
            corners.push_back(c);
        }
        // Each pair is visited once, which is enough because interiorsOverlap tries the edges of
        // both triangles.
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size(); ++j)
                EXPECT_FALSE(interiorsOverlap(corners[i], corners[j])) << "triangles " << i << " and " << j;
    }
}

// A vertex in the middle of another triangle's edge (a T-junction) leaves hairline cracks
// when the glyph is rasterised into the atlas.
TEST_F(FontStream, NoVertexSitsInsideAnEdge) {
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(std::string("glyph ") + g.name);
        for (size_t ti = 0; ti < g.triangles.size(); ++ti) {
            const auto& t = g.triangles[ti];
            for (int e = 0; e < 3; ++e) {
                const Point a = g.vertices[t[e]], b = g.vertices[t[(e + 1) % 3]];
                for (const Point p : g.vertices) {
                    // Skips points at either end of the edge, compared by position and not by
                    // vertex number, and points off its line. What is left lies on the line, so a
                    // box test decides: on the edge (0, 0) to (0, 10), the point (0, 5) is
                    // reported and (0, 15) is not.
                    if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || cross(a, b, p) != 0) continue;
                    const bool between = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
                                         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
                    EXPECT_FALSE(between) << "(" << p.x << ", " << p.y << ") on an edge of triangle " << ti;
                }
            }
        }
    }
}

TEST_F(FontStream, GlyphsKeepTheLayoutsProportions) {
    const std::string descenders = "gjpqy";
    const std::string tall = "bdfhklt!0123456789";
    const std::string xHeight = "acemnorsuvwxz";
    int tallest = 0;
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(std::string("glyph ") + g.name);
        const Extent e = extentOf(g);
        EXPECT_GE(e.minX, -22);
        EXPECT_LE(e.maxX, 113);
        EXPECT_GE(e.minY, 0);
        EXPECT_LE(e.maxY, 112);
        tallest = std::max(tallest, e.maxY);
        // The baseline is a band from 20 to 26, not one exact height. Descenders must reach down
        // to 4 or lower, while the hyphen and the slash are exempt from both rules.
        if (descenders.find(g.name) != std::string::npos) {
            EXPECT_LE(e.minY, 4) << "descender too short";
        } else if (std::string("-/").find(g.name) == std::string::npos) {
            EXPECT_GE(e.minY, 20) << "below the baseline";
            EXPECT_LE(e.minY, 26) << "floats above the baseline";
        }
        if (tall.find(g.name) != std::string::npos) {
            EXPECT_GE(e.maxY, 96) << "too short for an ascender";
        }
        if (xHeight.find(g.name) != std::string::npos) {
            EXPECT_LE(e.maxY, 96) << "x-height letter as tall as an ascender";
            EXPECT_GE(e.maxY, 60) << "x-height letter too short";
        }
        EXPECT_GT(e.maxX - e.minX, 10) << "too narrow";
    }
    // The upper limit of 112 alone would also accept a font drawn too small, so at least one glyph
    // has to come close to it.
    EXPECT_GE(tallest, 108);
    // The hyphen sits between the baseline and the x-height; the full stop on the baseline.
    const Extent hyphen = extentOf(glyph('-'));
    EXPECT_GT(hyphen.minY, 30);
    EXPECT_LT(hyphen.maxY, 80);
    const Extent stop = extentOf(glyph('.'));
    EXPECT_LT(stop.maxY, 60);
}

TEST_F(FontStream, EmbeddedFontIsTheCommittedFile) {
    const EmbeddedAsset font = assetFont();
    // The sizes must match first, since std::equal takes its length from `bytes` and would read
    // past a shorter embedded array.
    ASSERT_EQ(font.size, bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), font.data));
}

TEST(FontGenerator, ReproducesTheCommittedBytes) {
    const ScratchFolder folder("isoline-font");
    const std::string out = folder.path("font.bin");
    const std::vector<std::string> command = {"/usr/bin/python3", ISOLINE_SOURCE_DIR "/tools/assets/font/make_font.py",
                                              "--output", out};
    const ToolRun run = runTool(command);
    ASSERT_EQ(run.status, 0) << testing::PrintToString(command) << "\n" << run.err;
    EXPECT_EQ(readFileBytes(out), committedFont()) << "run tools/assets/font/make_font.py and commit assets/font.bin";
}

}  // namespace
