// The player's command line: what the viewer can choose before the production
// starts. Parsing is pure (no output, no process exit), so a table of cases tests it.
#pragma once

#include "render/render.h"

#include <cstdint>
#include <string>

enum class ScreenChoice { Ask, Windowed, Fullscreen };  // Ask: the full-screen question decides

struct PlayerOptions {
    ScreenChoice screen = ScreenChoice::Ask;
    int width = 640;   // client size in pixels; a size of another aspect shows the 4:3
    int height = 480;  // picture centred, with black bars
    bool sizeGiven = false;
    int32_t start = 0;   // clock units (hundredths of a second) the production begins at
    bool loop = false;   // start again at the end until Escape
    bool stats = false;  // frame-time summary on standard error at exit
    bool sound = true;   // false: no sound device is opened, the clock alone paces
    // What draws; Gles3 makes the window's context a GL ES 3.0 one for the shader backend.
    RenderBackend renderer = RenderBackend::Gl11;
};

enum class OptionsVerdict { Run, Help, Version, Error };

struct ParsedOptions {
    OptionsVerdict verdict = OptionsVerdict::Run;
    PlayerOptions options;
    std::string error;  // for Error: what was wrong, one line without the program name
};

// Reads argv[1..argc-1]. productionEnd (clock units) bounds --start. Options may
// come in any order; the last of --windowed and --fullscreen wins.
ParsedOptions parsePlayerOptions(int argc, const char* const* argv, int32_t productionEnd);
// The usage lines and the help text.
extern const char* const playerUsage;
extern const char* const playerHelp;
