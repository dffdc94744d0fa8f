/*
 * Turns a URL query into player and page options, and turns options back into JSON text. The
 * parser cuts the query at each '&', splits a piece at its first '=', and only then decodes both
 * halves, so an escaped separator stays part of a name or value. The first bad parameter ends the
 * parse with an error and default options. No state is kept between calls.
 */
#include "web/page_options.h"

#include "platform/seconds.h"

#include <cstdio>

namespace {

// The -1 for other characters lets decoded test a digit and take its value with the same call.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A parameter's text as URLSearchParams reads it: %XX a byte, '+' a space; a '%'
// without two hex digits stays itself.
std::string decoded(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '+') {
            out += ' ';
        } else if (text[k] == '%' && k + 2 < text.size() && hexDigit(text[k + 1]) >= 0 && hexDigit(text[k + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a '+' that goes straight to the output and so is not
            // turned into a space.
            out += static_cast<char>(hexDigit(text[k + 1]) * 16 + hexDigit(text[k + 2]));
            k += 2;
        } else {
            out += text[k];
        }
    }
    return out;
}

// Starts from a fresh result, so options set by earlier parameters never leave with an error.
ParsedPageOptions refused(const std::string& error) {
    ParsedPageOptions parsed;
    parsed.valid = false;
    parsed.error = error;
    return parsed;
}

// The end itself is excluded: with productionEnd 12000 the last start accepted is 11999, in
// hundredths of a second.
std::string startRange(int32_t productionEnd) {
    return "start needs seconds from 0 to " + secondsText(productionEnd - 1) + " in whole hundredths (e.g. start=95.5)";
}

}  // namespace

ParsedPageOptions parsePageOptions(const std::string& query, int32_t productionEnd) {
    ParsedPageOptions parsed;
    PageOptions& o = parsed.options;
    const size_t first = !query.empty() && query[0] == '?' ? 1 : 0;
    // With <= an empty query or a trailing '&' gives one last empty piece, which is skipped; at
    // then passes the size and the loop ends.
    for (size_t at = first; at <= query.size();) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string parameter = query.substr(at, end - at);
        at = end + 1;
        if (parameter.empty()) continue;  // "?&start=1" or a trailing '&'
        const size_t equals = parameter.find('=');
        const std::string name = decoded(parameter.substr(0, equals));
        const bool hasValue = equals != std::string::npos;
        const std::string value = hasValue ? decoded(parameter.substr(equals + 1)) : "";
        const std::string written = decoded(parameter);
        if (name == "start") {
            if (!parseSeconds(value.c_str(), &o.player.start))
                return refused((hasValue ? written + ": " : "") + startRange(productionEnd));
            if (o.player.start >= productionEnd)
                return refused(written + ": start must be before the production's end, " + secondsText(productionEnd) +
                               " s");
            continue;
        }
        // The flag is set only after the check below that no value came with it.
        bool* flag = nullptr;
        if (name == "windowed" || name == "fullscreen")
            o.player.screen = name == "windowed" ? ScreenChoice::Windowed : ScreenChoice::Fullscreen;
        else if (name == "loop")
            flag = &o.player.loop;
        else if (name == "stats")
            flag = &o.stats;
        else if (name == "capture")
            flag = &o.capture;
        else if (name != "nosound")
            return refused("unknown option " + written +
                           ": the page takes windowed, fullscreen, start=S, loop, stats, nosound and capture");
        if (hasValue) return refused(written + ": " + name + " takes no value");
        if (flag) *flag = true;
        if (name == "nosound") o.player.sound = false;
    }
    return parsed;
}

std::string pageOptionsJson(const PageOptions& options) {
    const PlayerOptions& p = options.player;
    const char* screen = p.screen == ScreenChoice::Windowed     ? "windowed"
                         : p.screen == ScreenChoice::Fullscreen ? "fullscreen"
                                                                : "ask";
    const auto yes = [](bool on) { return on ? "true" : "false"; };
    // The longest text, with "fullscreen" and an 11-character start, is 100 characters, so it
    // fits.
    char json[192];
    std::snprintf(json, sizeof json,
                  "{\"screen\":\"%s\",\"start\":%d,\"loop\":%s,\"stats\":%s,\"sound\":%s,\"capture\":%s}", screen,
                  static_cast<int>(p.start), yes(p.loop), yes(options.stats), yes(p.sound), yes(options.capture));
    return json;
}
