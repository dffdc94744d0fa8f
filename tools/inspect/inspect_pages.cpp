// Text page dumps: every glyph of the pages shown at given scene times, as the
// text scene lays them out.
#include "tools/inspect/inspect_commands.h"

#include "script/startup_table.h"
#include "text/text_pages.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A finite number and nothing else.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a fixed buffer and appends the result; vsnprintf would cut a longer line at 511
// characters. The glyph line has room to spare: its twelve %.9g numbers take at most 16 characters
// each, 192 in all.
void appendf(std::string& out, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

// Walks the pages in table order and skips those not shown at t. The number printed is the table
// index, so hidden pages leave gaps in the numbering.
void dumpTime(std::string& out, float t) {
    appendf(out, "t=%.9g\n", t);
    for (int p = 0; p < textPageCount; p++) {
        const TextPage& page = textPages[p];
        if (!textPageShown(page, t)) continue;
        // The page's clock starts at its own start: a page starting at 300 has page time 150 at t
        // = 450.
        const float pageTime = t - textPageStart(page);
        appendf(out, "  page %d time %.9g\n", p, pageTime);
        // revealSpan and holdTime are multiplied by 100 to match the hundredths of pageTime, so
        // 1.5 becomes 150, while flyTime is passed as it stands.
        PageWalk walk = startPageWalk(textPageText(page), page.lineWidth, pageTime, 100.0f * page.revealSpan,
                                      page.flyTime, 100.0f * page.holdTime, page.mode);
        PlacedGlyph g;
        // Each call advances the walk and fills g, which has no value until a call has returned
        // true.
        while (nextPageGlyph(walk, g)) {
            const GlyphPose& q = g.pose;
            appendf(out,
                    "    glyph %d char %c pos %.9g %.9g %.9g scale %.9g %.9g turn %.9g %.9g "
                    "tint %.9g %.9g %.9g %.9g drawn %d glow %.9g\n",
                    g.index, g.character, q.posX, q.posY, q.posZ, q.scaleX, q.scaleY, q.turnZ, q.turnX, q.tintR,
                    q.tintG, q.tintB, q.tintA, g.drawn ? 1 : 0, g.glow);
        }
    }
}

}  // namespace

int inspectPages(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        std::printf(
            "usage: isoline-inspect pages T1 T2 ...\n\n"
            "Lays out the text scene at each scene time T (hundredths of a second; a 640 x 480\n"
            "window, the production's own page texts and font) and prints\n"
            "  t=T\n"
            "  and for each page shown at T, in table order:\n"
            "    page P time U                (U: the page time)\n"
            "  and for each glyph character of its text, in text order:\n"
            "      glyph I char C pos X Y Z scale SX SY turn TZ TX tint R G B A drawn D glow V\n"
            "I counts the page's glyph characters from 0; pos to tint are the pose after both\n"
            "deformers, before the page offset; D is 1 when A > 0; V is the sweep copy's alpha\n"
            "(0 without one). Numbers are printed with %%.9g.\n");
        return 0;
    }
    // All times are checked before the build, so a bad last argument prints no partial dump.
    std::vector<float> times;
    if (!inspectParseTimes("pages", argc, argv, 0, &times)) return 1;
    // The glyph boxes come from the real font's mesh build; no GL is needed to lay out.
    ContentOptions options;
    options.gl = false;
    // One build serves all the times, since dumpTime starts a new walk for each page; it must come
    // before the first of them.
    buildContent(options);

    std::string out;
    for (float t : times) dumpTime(out, t);
    std::fputs(out.c_str(), stdout);
    return inspectFinishOutput();
}
