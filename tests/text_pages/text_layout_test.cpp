// The pen, the flight phase, the deformers and the glow of the text pages, worked
// by hand on short texts with glyph boxes of a known width.
#include "geometry/mesh_generators.h"
#include "geometry/state.h"
#include "text/state.h"
#include "text/text_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every glyph box ends at x1 = 0.477, so a glyph advances the pen by 0.5.
class TextLayout : public testing::Test {
protected:
    void SetUp() override {
        buildGlyphMap();
        for (auto& box : boxes) {
            box[0] = 0.0f;
            box[1] = 0.0f;
            box[2] = 0.477f;
            box[3] = 0.5f;
        }
        geometryState.glyphBoxes = boxes;
    }
    float boxes[glyphCount][4];
};

std::vector<PlacedGlyph> layOut(const char* text, float W, float T, float R, float F, float H, uint8_t mode) {
    std::vector<PlacedGlyph> glyphs;
    PageWalk walk = startPageWalk(text, W, T, R, F, H, mode);
    PlacedGlyph g;
    while (nextPageGlyph(walk, g)) glyphs.push_back(g);
    return glyphs;
}

constexpr float kTolerance = 1e-5f;

}  // namespace

TEST(GlyphMap, MapsTheGlyphStringAndNothingElse) {
    buildGlyphMap();
    const struct {
        int code;
        uint32_t entry;
    } cases[] = {{'-', 1}, {'a', 2},  {'z', 27}, {'!', 28}, {'.', 32}, {'0', 33}, {'9', 42},
                 {' ', 0}, {'\n', 0}, {'A', 0},  {0, 0},    {'_', 0},  {0xE9, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(textState.glyphIndex[c.code], c.entry) << "code " << c.code;
    int mapped = 0;
    for (int code = 0; code < glyphIndexSize; code++) mapped += textState.glyphIndex[code] != 0;
    EXPECT_EQ(mapped, 42);
}

TEST(TextPageWindows, StrictlyInsideEachPagesWindow) {
    const float windows[textPageCount][2] = {{360, 960},     {4344, 5944},   {7240, 8840},
                                             {10136, 12536}, {13032, 15232}, {15204, 16204}};
    for (int p = 0; p < textPageCount; p++) {
        const float start = windows[p][0], end = windows[p][1];
        EXPECT_FALSE(textPageShown(textPages[p], start)) << "page " << p;
        EXPECT_TRUE(textPageShown(textPages[p], start + 0.5f)) << "page " << p;
        EXPECT_TRUE(textPageShown(textPages[p], end - 0.5f)) << "page " << p;
        EXPECT_FALSE(textPageShown(textPages[p], end)) << "page " << p;
    }
    // Pages 4 and 5 overlap and are then drawn together.
    EXPECT_TRUE(textPageShown(textPages[4], 15220) && textPageShown(textPages[5], 15220));
}

TEST_F(TextLayout, PenStepsForSpacesNewlinesAndTheLineWidth) {
    // Pair 1 while every glyph holds (u = 0) leaves the pose at the pen.
    const struct {
        const char* text;
        float lineWidth;
        std::vector<std::pair<float, float>> pens;
    } cases[] = {
        // clang-format off
        {"ab c", 10, {{0, 0}, {0.5f, 0}, {1.2f, 0}}},                   // a space adds 0.2
        {"a\nb\n\nc", 10, {{0, 0}, {0.2f, -0.45f}, {0.2f, -1.35f}}},    // a newline: x 0.2, 0.45 lower
        {"aaaa", 1, {{0, 0}, {0.5f, 0}, {1.0f, 0}, {0, -0.45f}}},       // x 1.5 exceeds the width 1
        {"a a", 0.6f, {{0, 0}, {0, -0.45f}}},                            // the space at 0.5; at 0.7 a new line
        {"aAb~c", 10, {{0, 0}, {0.7f, 0}, {1.4f, 0}}},                  // unknown characters are spaces
        // clang-format on
    };
    for (const auto& c : cases) {
        const std::vector<PlacedGlyph> glyphs = layOut(c.text, c.lineWidth, 1000, 400, 100, 2000, 0x01);
        ASSERT_EQ(glyphs.size(), c.pens.size()) << c.text;
        for (size_t i = 0; i < glyphs.size(); i++) {
            EXPECT_NEAR(glyphs[i].pose.posX, c.pens[i].first, kTolerance) << c.text << " glyph " << i;
            EXPECT_NEAR(glyphs[i].pose.posY, c.pens[i].second, kTolerance) << c.text << " glyph " << i;
            EXPECT_EQ(glyphs[i].index, static_cast<int>(i));
        }
    }
}

TEST_F(TextLayout, UnknownCharactersDoNotCountTowardsTheStagger) {
    // R - F = 300 over n = 1 + 2 glyphs: the second glyph starts at 100, not at 75.
    // At T = 150 it is half way in: u = 0.5, d = 0.25, alpha 0.5 (1 - d) under pair 1.
    const std::vector<PlacedGlyph> glyphs = layOut("aAa", 10, 150, 400, 100, 1000, 0x01);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[1].pose.tintA, 0.375f, kTolerance);
}

// "ab" under pair 0 with the sweep: W 10 (centre line 5), R 400, F 200, H 1200.
// Stagger 200 / 3: a starts at 0, b at 66.67; b's pen is at 0.5.
TEST_F(TextLayout, WorkedPosesBeforeMidPageAndDuringTheSweep) {
    struct Pose {
        float x, y, z, scaleX, alpha, glow;
        bool drawn;
    };
    const struct {
        float T;
        Pose a, b;
    } cases[] = {
        // clang-format off
        // T 1: a has u = 0.995 (d = 0.990025), a faint start; b still waits (u = 1, alpha 0).
        {1, {4.950125f, 1.11377813f, 0.990025f, 1.990025f, 0.009975f, 0, true}, {5, 1.125f, 1, 2, 0, 0, false}},
        // T 100: a u = 0.5 (d = 0.25); b u = 1 - 33.33/200 = 0.8333 (d = 0.694444).
        {100, {1.25f, 0.28125f, 0.25f, 1.25f, 0.75f, 0, true},
         {3.625f, 0.78125f, 0.694444f, 1.694444f, 0.305556f, 0, true}},
        // T 416: both hold; a's glow started at 400 (16 in: 0.5), b's at 403 (13 in: 104/256).
        {416, {0, 0, 0, 1, 1, 0.5f, true}, {0.5f, 0, 0, 1, 1, 0.40625f, true}},
        // clang-format on
    };
    for (const auto& c : cases) {
        const std::vector<PlacedGlyph> glyphs = layOut("ab", 10, c.T, 400, 200, 1200, 0x80);
        ASSERT_EQ(glyphs.size(), 2u);
        const Pose* want[2] = {&c.a, &c.b};
        for (int i = 0; i < 2; i++) {
            const GlyphPose& p = glyphs[i].pose;
            const std::string where = "T " + std::to_string(c.T) + " glyph " + std::to_string(i);
            EXPECT_NEAR(p.posX, want[i]->x, kTolerance) << where;
            EXPECT_NEAR(p.posY, want[i]->y, kTolerance) << where;
            EXPECT_NEAR(p.posZ, want[i]->z, kTolerance) << where;
            EXPECT_NEAR(p.scaleX, want[i]->scaleX, kTolerance) << where;
            EXPECT_EQ(p.scaleY, 1.0f) << where;
            EXPECT_EQ(p.turnZ, 0.0f) << where;
            EXPECT_EQ(p.turnX, -20.0f) << where;
            EXPECT_EQ(p.tintR, 1.0f) << where;
            EXPECT_NEAR(p.tintA, want[i]->alpha, kTolerance) << where;
            EXPECT_EQ(glyphs[i].drawn, want[i]->drawn) << where;
            EXPECT_NEAR(glyphs[i].glow, want[i]->glow, kTolerance) << where;
        }
    }
}

// The glow of a glyph at x = p starts at R + 6p and lasts 64 hundredths: "ab" has
// a at x 0 (lit from 400) and b at x 0.5 (lit from 403). Rising: 256 x / 32; falling
// (key 8 to 16, slopes 0 and -32 per key unit): 256 - 8 s^2 + 0.5 s^3 with s = x/4 - 8.
TEST_F(TextLayout, GlowTimingFollowsEachGlyphsX) {
    const struct {
        float T;
        uint8_t mode;
        float glowA, glowB;
    } cases[] = {
        {400, 0x80, 0, 0},                  // the sweep window is strict at R
        {403, 0x80, 0.09375f, 0},           // a 3 in; b just starting
        {432, 0x80, 1.0f, 0.90625f},        // a at the peak; b 29 in
        {448, 0x80, 0.625f, 0.736968994f},  // a 48 in: 160/256; b 45 in: 188.664/256
        {464, 0x80, 0, 0.101715088f},       // a done; b 61 in: 26.039/256
        {467, 0x80, 0, 0},                  // b done
        {543.5f, 0x80, 0, 0},               // long after: the curve stays at or below 0
        {432, 0x00, 0, 0},                  // no sweep
        {432, 0x01, 0, 0},                  // no sweep under pair 1 either
    };
    for (const auto& c : cases) {
        const std::vector<PlacedGlyph> glyphs = layOut("ab", 10, c.T, 400, 200, 1200, c.mode);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NEAR(glyphs[0].glow, c.glowA, kTolerance) << "T " << c.T << " mode " << int(c.mode);
        EXPECT_NEAR(glyphs[1].glow, c.glowB, kTolerance) << "T " << c.T << " mode " << int(c.mode);
    }
    // A glyph that has already flown out gets no glow copy: F 10, H 20 leave both
    // glyphs gone (u = 1, alpha 0) long before the sweep at 416. Pair 1 keeps them
    // at their pen's x, where the curve alone would light a at 0.5.
    for (const PlacedGlyph& g : layOut("ab", 10, 416, 400, 10, 20, 0x81)) {
        EXPECT_FALSE(g.drawn);
        EXPECT_EQ(g.glow, 0.0f);
    }
}

TEST_F(TextLayout, ShippedPagesStartFaintAreFullWhileHoldingAndEndEmpty) {
    for (int p = 0; p < textPageCount; p++) {
        const TextPage& page = textPages[p];
        const float R = 100.0f * page.revealSpan, F = page.flyTime, H = 100.0f * page.holdTime;
        const char* text = textPageText(page);
        const float fullAlpha = (page.mode & PAGE_PAIR) == 1 ? 0.5f : 1.0f;
        // One hundredth in: the first glyph has just begun (u = 1 - 1/F); all others wait.
        std::vector<PlacedGlyph> glyphs = layOut(text, page.lineWidth, 1, R, F, H, page.mode);
        ASSERT_EQ(glyphs.size(), static_cast<size_t>(pageGlyphCount(text)));
        const float u = 1.0f - 1.0f / F;
        EXPECT_NEAR(glyphs[0].pose.tintA, fullAlpha * (1.0f - u * u), kTolerance) << "page " << p;
        for (size_t i = 1; i < glyphs.size(); i++) {
            EXPECT_EQ(glyphs[i].pose.tintA, 0.0f) << "page " << p << " glyph " << i;
            EXPECT_FALSE(glyphs[i].drawn) << "page " << p << " glyph " << i;
        }
        // Just after R every glyph is in and none has begun its exit.
        for (const PlacedGlyph& g : layOut(text, page.lineWidth, R + 1, R, F, H, page.mode))
            EXPECT_EQ(g.pose.tintA, fullAlpha) << "page " << p << " glyph " << g.index;
        // One hundredth before the end every glyph is out again.
        for (const PlacedGlyph& g : layOut(text, page.lineWidth, R + H - 1, R, F, H, page.mode))
            EXPECT_FALSE(g.drawn) << "page " << p << " glyph " << g.index;
    }
}

TEST(TextDeformers, WorkedValues) {
    GlyphPose pose{};
    pose.scaleX = pose.scaleY = 1;
    driftSway(pose, 0);  // a = 0: sin 0, cos 1
    EXPECT_NEAR(pose.posX, 0.0625f, kTolerance);
    EXPECT_NEAR(pose.posY, 0.0625f, kTolerance);
    EXPECT_NEAR(pose.turnZ, -2.5f, kTolerance);
    EXPECT_NEAR(pose.scaleY, 1.25f, kTolerance);
    driftSway(pose, 78.539816f);  // a = pi/2: sin 1, cos 0; turnZ keeps adding
    EXPECT_NEAR(pose.posX, 0.1875f, kTolerance);
    EXPECT_NEAR(pose.posY, 0.09375f, kTolerance);
    EXPECT_NEAR(pose.turnZ, 1.25f, kTolerance);
    EXPECT_NEAR(pose.scaleY, 1.5f, kTolerance);

    GlyphPose grey{};
    grey.posY = -0.45f;
    grey.scaleX = 1;
    grey.tintA = 1;
    greyStretch(grey, 0.5f);  // d = 0.25: y = 0.75 (-0.45) + 0.375 (0.3)
    EXPECT_NEAR(grey.posY, -0.225f, kTolerance);
    EXPECT_NEAR(grey.posZ, 0.25f, kTolerance);
    EXPECT_NEAR(grey.scaleX, 2.0f, kTolerance);
    EXPECT_EQ(grey.tintG, 0.75f);
    EXPECT_NEAR(grey.tintA, 0.375f, kTolerance);

    GlyphPose faded{};
    faded.tintA = 1;
    fadeOnly(faded, 0.25f);
    EXPECT_NEAR(faded.tintA, 0.75f, kTolerance);
}

TEST_F(TextLayout, TurnsCarryFromGlyphToGlyph) {
    // Pair 3 (drift and fade) at T 0: each glyph's own time is -s, so the sway
    // angles differ, and turnZ sums them. R - F = 300 over n = 3: b's time is -100.
    // a: 10 - 6.25 (cos 0 + 1) = -2.5; b adds 10 - 6.25 (cos -2 + 1) = 6.3509177.
    const std::vector<PlacedGlyph> glyphs = layOut("ab", 10, 0, 400, 100, 1000, 0x03);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0].pose.turnZ, -2.5f, kTolerance);
    EXPECT_NEAR(glyphs[1].pose.turnZ, 3.8509177f, kTolerance);
}
