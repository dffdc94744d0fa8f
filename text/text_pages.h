// Text pages: six pages of lower-case text drawn glyph by glyph as glyph quads
// textured from the glyph atlas (slot 29). Every glyph flies in, holds and flies
// out on its own schedule, staggered along the text, through the pair of deformers
// its page chooses; pages with the light sweep add an additive flash per glyph once
// all glyphs are in. Times are hundredths of a second (page time: scene time minus
// the page start); lengths are in the glyph units of the font (about 0.4 a letter).
#pragma once

#include "assets/embedded.h"
#include "timeline/curves.h"
#include "timeline/scenes.h"

#include <cstdint>

// --- The glyph map ---

// The glyph map (textState.glyphIndex, text/state.h) has an entry per character code: glyph number + 1
// for the characters of glyphString, 0 for every other code (space and newline
// included). Null until buildGlyphMap.
constexpr int glyphIndexSize = 256;
// Allocates glyphIndex zero-filled and enters the 42 glyphs (status 1 if memory runs out).
void buildGlyphMap();

// --- The pages ---

// Bits of TextPage::mode.
enum : uint8_t {
    PAGE_PAIR = 0x7F,   // the deformer pair, 0..3
    PAGE_SWEEP = 0x80,  // the light sweep
};

struct TextPage {
    uint16_t start;           // script units: the page begins at scene time 4 start
    uint8_t lineWidth;        // a new line begins before any character once the pen's x exceeds this
    uint8_t revealSpan;       // hundredths x 100: entrances are staggered over it; the sweep starts at its end
    uint8_t flyTime;          // hundredths: one glyph's entrance, and its exit
    uint8_t holdTime;         // hundredths x 100: from a glyph's entrance start to its exit start
    int8_t offsetX;           // page offset x = -offsetX / 16
    uint8_t offsetY;          // page offset y = -offsetY / 16
    int8_t offsetZ;           // page offset z = -offsetZ / 16
    uint8_t mode;             // PAGE_PAIR and PAGE_SWEEP bits
    uint8_t reserved[2];      // zero
    EmbeddedAsset (*text)();  // the page's text asset; a zero byte follows it
};

constexpr int textPageCount = 6;
extern const TextPage textPages[textPageCount];  // drawn in this order

// The page's text as a zero-terminated string.
const char* textPageText(const TextPage& page);
// Scene time (hundredths) at which the page begins: 4 start.
float textPageStart(const TextPage& page);
// Whether the page is drawn at scene time t: strictly between its start and
// start + 100 (revealSpan + holdTime).
bool textPageShown(const TextPage& page, float t);

// --- Glyph poses and deformers ---

struct GlyphPose {
    float posX, posY, posZ;
    float scaleX, scaleY;
    float turnZ;  // degrees about z
    float turnX;  // degrees about x
    float tintR, tintG, tintB, tintA;
    float centreX;  // the page's centre line: lineWidth / 2
};

// A deformer reshapes a glyph's pose: a time deformer from the glyph's own time
// (page time minus its entrance start), a phase deformer from its flight phase u
// (1 before the entrance and after the exit, 0 while it holds).
using TextDeformer = void (*)(GlyphPose& pose, float value);

struct DeformerPair {
    TextDeformer timeDeformer;
    TextDeformer phaseDeformer;
};
constexpr int deformerPairCount = 4;
extern const DeformerPair deformerPairs[deformerPairCount];

// turnX = -20: the glyph leans back.
void tiltBack(GlyphPose& pose, float time);
// Sways on a = 0.02 time (radians): x += 0.0625 (sin a + 1), y += 0.03125 (cos a + 1),
// turnZ += 10 - 6.25 (cos a + 1) (so turnZ accumulates from glyph to glyph), scaleY += 0.25.
void driftSway(GlyphPose& pose, float time);
// With d = u^2: moves towards the centre line and up to 1.5 (y + 0.75), z = d,
// widens by d and fades to alpha 1 - d.
void gatherToCentre(GlyphPose& pose, float u);
// With d = u^2: moves up to 1.5 (y + 0.75), z = d, grey 0.75, widens by 4 d,
// alpha 0.5 (1 - d).
void greyStretch(GlyphPose& pose, float u);
// alpha = 1 - u.
void fadeOnly(GlyphPose& pose, float u);

// The sweep lasts from revealSpan to revealSpan + sweepDuration (page time, strict).
constexpr float sweepDuration = 144.0f;

// --- Laying out a page ---

// Characters of the text that the font has (glyphIndex entry not 0).
int pageGlyphCount(const char* text);

// One glyph character of a page as it is drawn at one page time.
struct PlacedGlyph {
    int index;  // glyph characters before it in the text
    unsigned char character;
    int glyph;       // glyph number 0..41: quad mesh FirstGlyphQuad + glyph, box glyph of glyphBoxes
    GlyphPose pose;  // after both deformers, before the page offset is added
    bool drawn;      // tintA > 0
    float glow;      // the sweep copy's alpha; 0 when there is no sweep copy
};

// The pen walking a page's text at one page time. turnZ, turnX and centreX of the
// pose carry over from glyph to glyph; the other fields are set afresh per glyph.
struct PageWalk {
    const unsigned char* next;  // the next character of the text
    float lineWidth;
    float pageTime;    // T
    float revealSpan;  // R, hundredths
    float flyTime;     // F, hundredths
    float holdTime;    // H, hundredths
    uint8_t mode;
    float stagger;  // (R - F) / (1 + glyph characters): entrance starts apart
    float penX, penY;
    float glyphStart;  // s: the next glyph's entrance start (page time)
    GlyphPose pose;
    int index;  // glyph characters placed so far
};

// Starts the walk of text (zero-terminated) at page time T. Needs glyphIndex.
PageWalk startPageWalk(const char* text, float lineWidth, float T, float R, float F, float H, uint8_t mode);
// Places the next glyph character and advances the pen past it (needs glyphBoxes);
// spaces, newlines and characters the font lacks only move the pen. False at the end.
bool nextPageGlyph(PageWalk& walk, PlacedGlyph& placed);

// --- Drawing (GL) ---

// Draws one page at page time T: each drawn glyph's quad display list at its pose
// plus the offset, then, during the sweep, its glow copy with slot 29 switched to
// additive for that one draw (its flags are back to what they were afterwards).
void renderTextPage(const char* text, float lineWidth, float T, float R, float F, float H, float offsetX, float offsetY,
                    float offsetZ, uint8_t mode);
// The behaviour of the pages' object (the catalogue names it): every page shown at
// scene time t, in table order.
void TextPages(SceneObject* object, uint32_t argument, float t);
