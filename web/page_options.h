// The page's address as the production's options: the URL's parameters are the
// player's command line, read with its own rules (one seconds reader, the start
// before the end) and worded for a page. Pure text work, no DOM: the page's
// program and a native test share it.
#pragma once

#include "shell/options.h"

#include <cstdint>
#include <string>

struct PageOptions {
    PlayerOptions player;  // screen, start, loop and sound as the address says; the rest the page sets
    bool capture = false;  // ?capture: frames on request for tests, no question, no sound, no loop of frames
    bool stats = false;    // ?stats: the frame rate and the main thread's time per frame on the page
};

struct ParsedPageOptions {
    bool valid = true;
    PageOptions options;
    std::string error;  // when not valid: what is wrong, one sentence naming the parameter as written
};

// Reads a query (location.search, with or without its '?'): name or name=value
// parameters between '&', percent-decoded, '+' a space. The names are windowed,
// fullscreen, start=S (seconds, up to two decimals, before productionEnd clock
// units), loop, stats, nosound and capture; the last of windowed and fullscreen
// wins. Anything else, a flag with a value or a bad start is refused.
ParsedPageOptions parsePageOptions(const std::string& query, int32_t productionEnd);
// The options as a JSON object for the page's script: {"screen": "ask" | "windowed" |
// "fullscreen", "start": clock units, "loop", "stats", "sound", "capture": booleans}.
std::string pageOptionsJson(const PageOptions& options);
