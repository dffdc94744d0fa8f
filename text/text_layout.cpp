// The six pages and the pen that lays a page out at one page time: which glyph,
// where, in which pose after both deformers, drawn or not, and how bright its glow.
// The GL drawing and the inspector both walk pages through here.
#include "text/text_pages.h"

#include "geometry/mesh_generators.h"
#include "text/state.h"

namespace {

// The pen's steps in glyph units.
constexpr float spaceAdvance = 0.2f;   // a space, a newline or a character the font lacks
constexpr float lineStep = 0.45f;      // down to the next line
constexpr float glyphGap = 0.023f;     // after a glyph's box
constexpr float glowDelayPerX = 6.0f;  // hundredths of sweep delay per unit of x

constexpr CurveKey glowKeys[] = {{0, 0}, {8, 256}, {16, 0}, {64, 0}};

}  // namespace

constexpr TextPage textPages[textPageCount] = {
    // start lineWidth revealSpan flyTime holdTime offsetX offsetY offsetZ mode
    {90, 10, 2, 75, 4, -70, 120, 32, 0x01, {0, 0}, assetPage0},
    {1086, 10, 4, 200, 12, 16, 24, 0, 0x80, {0, 0}, assetPage1},
    {1810, 10, 4, 200, 12, 16, 8, 0, 0x80, {0, 0}, assetPage2},
    {2534, 10, 6, 200, 18, 22, 0, 3, 0x80, {0, 0}, assetPage3},
    {3258, 10, 6, 200, 16, 20, 18, 0, 0x80, {0, 0}, assetPage4},
    {3801, 20, 3, 100, 7, 16, 108, 24, 0x80, {0, 0}, assetPage5},
};

// Every pair a page names exists.
static_assert(
    [] {
        for (const TextPage& page : textPages)
            if ((page.mode & PAGE_PAIR) >= deformerPairCount) return false;
        return true;
    }(),
    "");

// The light sweep's flash: (0, 0), (8, 256), (16, 0), (64, 0): lit for the 64
// hundredths after it starts, brightest 32 hundredths in.
const Curve glowCurve = makeCurve(glowKeys);

const char* textPageText(const TextPage& page) { return reinterpret_cast<const char*>(page.text().data); }

float textPageStart(const TextPage& page) { return clockUnitsPerScriptUnit * page.start; }

bool textPageShown(const TextPage& page, float t) {
    const float start = textPageStart(page);
    return start < t && t < start + 100.0f * page.revealSpan + 100.0f * page.holdTime;
}

int pageGlyphCount(const char* text) {
    int count = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++) {
        if (textState.glyphIndex[*c] != 0) count++;
    }
    return count;
}

PageWalk startPageWalk(const char* text, float lineWidth, float T, float R, float F, float H, uint8_t mode) {
    PageWalk walk{};
    walk.next = reinterpret_cast<const unsigned char*>(text);
    walk.lineWidth = lineWidth;
    walk.pageTime = T;
    walk.revealSpan = R;
    walk.flyTime = F;
    walk.holdTime = H;
    walk.mode = mode;
    // One more than the glyphs: the last entrance starts (R - F)(m - 1)/(m + 1), so
    // every glyph is in before R and out again before R + H.
    walk.stagger = (R - F) / static_cast<float>(1 + pageGlyphCount(text));
    walk.pose.centreX = lineWidth / 2.0f;
    return walk;
}

bool nextPageGlyph(PageWalk& walk, PlacedGlyph& placed) {
    for (; *walk.next; walk.next++) {
        const unsigned char c = *walk.next;
        if (c == '\n' || walk.penX > walk.lineWidth) {
            walk.penY -= lineStep;
            walk.penX = 0.0f;
        }
        if (textState.glyphIndex[c] == 0) {
            walk.penX += spaceAdvance;  // so a newline leaves the pen at 0.2
            continue;
        }
        const int g = static_cast<int>(textState.glyphIndex[c]) - 1;
        GlyphPose& pose = walk.pose;
        pose.posX = walk.penX;
        pose.posY = walk.penY;
        pose.posZ = 0.0f;
        pose.scaleX = pose.scaleY = 1.0f;
        pose.tintR = pose.tintG = pose.tintB = pose.tintA = 1.0f;

        // Flight phase: 1 before the entrance, down to 0 over F, 0 while holding,
        // back up to 1 over F from s + H.
        const float T = walk.pageTime;
        const float s = walk.glyphStart;
        float u = T - s < walk.holdTime ? 1.0f - (T - s) / walk.flyTime : (T - s - walk.holdTime) / walk.flyTime;
        if (u < 0.0f) u = 0.0f;
        if (u > 1.0f) u = 1.0f;

        const DeformerPair& pair = deformerPairs[walk.mode & PAGE_PAIR];
        pair.phaseDeformer(pose, u);
        pair.timeDeformer(pose, T - s);

        placed.index = walk.index;
        placed.character = c;
        placed.glyph = g;
        placed.pose = pose;
        placed.drawn = pose.tintA > 0.0f;
        placed.glow = 0.0f;
        const float R = walk.revealSpan;
        if (placed.drawn && (walk.mode & PAGE_SWEEP) && R < T && T < R + sweepDuration) {
            const float v = evaluateCurve(glowCurve, T - (R + glowDelayPerX * pose.posX));
            if (v > 0.0f) placed.glow = v;
        }

        walk.penX += glyphBox(g)[2] + glyphGap;
        walk.glyphStart += walk.stagger;
        walk.index++;
        walk.next++;
        return true;
    }
    return false;
}
