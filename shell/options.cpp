/*
 * Turns the command line into a ParsedOptions and holds the usage and help texts.
 * parsePlayerOptions walks the arguments once, left to right, filling in the options as it goes,
 * and returns at the first help, version or error, so arguments after that point are not examined.
 * parseWhole checks the numbers of --size, while --start goes through parseSeconds and is then
 * held against the production's end. Nothing is printed here: the outcome travels back in the
 * verdict and the error text.
 */
#include "shell/options.h"

#include "platform/seconds.h"

#include <cstdio>

const char* const playerUsage =
    "usage: isoline [--windowed | --fullscreen] [--size WxH] [--start S] [--loop] [--stats] [--no-sound]\n"
    "              [--renderer gl11|gles3]\n"
    "       isoline --help | --version\n";

const char* const playerHelp =
    "Plays the production. Without options it asks whether to run full screen\n"
    "(Yes: full screen, No: a window).\n"
    "\n"
    "  --windowed      a window, without asking\n"
    "  --fullscreen    full screen, without asking\n"
    "  --size WxH      the window's size in pixels (default 640x480; each from 240x180\n"
    "                  to 8192x8192); another shape than 4:3 shows the picture\n"
    "                  centred between black bars. Full screen asks the display for\n"
    "                  that mode.\n"
    "  --start S       begin at S seconds of the production, in whole hundredths\n"
    "                  (e.g. 95.5); the moving parts are run up to S at 60 frames a\n"
    "                  second first, without drawing, and the music starts at S\n"
    "  --loop          start again at the end, until Escape\n"
    "  --stats         at exit, print frames drawn, median, 99th percentile and worst\n"
    "                  frame time and the frames over 16.7 ms on standard error\n"
    "  --no-sound      play silently, without a sound device, at the right pace\n"
    "  --renderer R    what draws: gl11, the GL 1.1 calls (the default), or gles3,\n"
    "                  shaders on a GL ES 3.0 context (Linux only)\n"
    "\n"
    "Escape ends it; so does closing the window or, in full screen, a left click.\n"
    "Exit status: 0 at the end or after closing, 27 after Escape, 1 for a usage error\n"
    "or when the window, the sound or start-up memory fails, 2 or 3 when OpenGL refuses\n"
    "a display-list or a texture name, 130/143/129 after SIGINT/SIGTERM/SIGHUP, also\n"
    "while a box is shown.\n";

namespace {

// Takes decimal digits only, so a sign, a space or an empty string fails. *value is written only
// on success.
bool parseWhole(const std::string& text, long low, long high, int* value) {
    // Six digits at most keep v at or below 999999, so the sum below cannot overflow a long;
    // leading zeros count towards the six.
    if (text.empty() || text.size() > 6) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    *value = static_cast<int>(v);
    return true;
}

// Starts from a fresh ParsedOptions, so options read before the error are dropped and the caller
// gets the defaults beside the message.
ParsedOptions failure(const std::string& error) {
    ParsedOptions parsed;
    parsed.verdict = OptionsVerdict::Error;
    parsed.error = error;
    return parsed;
}

}  // namespace

ParsedOptions parsePlayerOptions(int argc, const char* const* argv, int32_t productionEnd) {
    ParsedOptions parsed;
    PlayerOptions& o = parsed.options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Wins over whatever follows, even a bad argument, but an error earlier on the line is
        // returned first.
        if (a == "--help" || a == "-h") {
            parsed.verdict = OptionsVerdict::Help;
            return parsed;
        }
        if (a == "--version") {
            parsed.verdict = OptionsVerdict::Version;
            return parsed;
        }
        if (a == "--windowed") {
            o.screen = ScreenChoice::Windowed;
        } else if (a == "--fullscreen") {
            o.screen = ScreenChoice::Fullscreen;
        } else if (a == "--loop") {
            o.loop = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--no-sound") {
            o.sound = false;
        } else if (a == "--renderer") {
            if (i + 1 >= argc) return failure("--renderer needs gl11 or gles3");
            // Advancing i consumes the value, so the loop does not read it as an option: in
            // "--renderer --loop" the second word is taken as the renderer's name and refused.
            const std::string value = argv[++i];
            if (value == "gl11")
                o.renderer = RenderBackend::Gl11;
            else if (value == "gles3")
                o.renderer = RenderBackend::Gles3;
            else
                return failure("--renderer needs gl11 or gles3, not " + value);
        } else if (a == "--size" || a == "--start") {
            if (i + 1 >= argc) return failure(a + " needs a value");
            const std::string value = argv[++i];
            if (a == "--size") {
                const size_t x = value.find('x');
                // For 1280x720 x is 4, which splits it into 1280 and 720. A second x stays in the
                // height part and fails there as a non-digit; 640x fails on its empty height.
                if (x == std::string::npos || !parseWhole(value.substr(0, x), 240, 8192, &o.width) ||
                    !parseWhole(value.substr(x + 1), 180, 8192, &o.height))
                    return failure("--size needs WIDTHxHEIGHT, from 240x180 to 8192x8192 (e.g. 1280x720)");
                o.sizeGiven = true;
            } else {
                if (!parseSeconds(value.c_str(), &o.start))
                    return failure("--start needs seconds from 0 to " + secondsText(productionEnd - 1) +
                                   " in whole hundredths (e.g. 95.5)");
                // Both sides are in hundredths, so the last start accepted is productionEnd - 1,
                // the limit the message above names.
                if (o.start >= productionEnd) {
                    char end[32];
                    // An end of 12305 prints as 123.05; %02d keeps the zero after the point.
                    std::snprintf(end, sizeof end, "%d.%02d", productionEnd / 100, productionEnd % 100);
                    return failure(std::string("--start must be before the production's end, ") + end + " s");
                }
            }
        } else {
            return failure("unknown option " + a);
        }
    }
    return parsed;
}
