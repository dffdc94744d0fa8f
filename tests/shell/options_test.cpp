// The player's command line, as a table of arguments and what they give.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The production's end in hundredths of a second (173.76 s), which every parse in these tests
// passes as the limit for --start. The limit itself is refused: 173.75 becomes 17375 and is
// accepted, 173.76 becomes 17376 and is an error. Rows further down spell out 173.75 and 173.76 as
// text, so a new value here means new rows there.
constexpr int32_t end = 17376;

// Takes the list by value because it puts a program name in front before handing it on; the
// caller's table row stays as it was.
ParsedOptions parse(std::vector<const char*> args) {
    // The parser gets its arguments in main's layout, with the program's name at index 0, so
    // {"--size", "640x"} arrives as a count of 3. Unlike main's argv, the array has no null
    // pointer after its last entry: the count alone marks the end.
    args.insert(args.begin(), "isoline");
    return parsePlayerOptions(static_cast<int>(args.size()), args.data(), end);
}

// Pins the defaults that the rows of the next table repeat for each option they leave out.
TEST(PlayerOptions, NoOptionsAskTheQuestion) {
    const ParsedOptions p = parse({});
    EXPECT_EQ(p.verdict, OptionsVerdict::Run);
    EXPECT_EQ(p.options.screen, ScreenChoice::Ask);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 480);
    EXPECT_FALSE(p.options.sizeGiven);
    EXPECT_EQ(p.options.start, 0);
    EXPECT_FALSE(p.options.loop);
    EXPECT_FALSE(p.options.stats);
    EXPECT_TRUE(p.options.sound);
}

// Each row states the whole result and not just the field its option sets, so an option that
// disturbs another one's field fails too. Start times go in as seconds and come out as hundredths:
// "95.5" gives 9550.
TEST(PlayerOptions, AcceptedOptions) {
    struct Case {
        std::vector<const char*> args;
        ScreenChoice screen;
        int width, height;
        int32_t start;
        bool loop, stats, sound;
    } cases[] = {
        // clang-format off
        {{"--windowed"},                     ScreenChoice::Windowed,   640, 480, 0, false, false, true},
        {{"--fullscreen"},                   ScreenChoice::Fullscreen, 640, 480, 0, false, false, true},
        {{"--fullscreen", "--windowed"},     ScreenChoice::Windowed,   640, 480, 0, false, false, true},  // the last wins
        {{"--size", "1280x720"},             ScreenChoice::Ask,       1280, 720, 0, false, false, true},
        {{"--size", "240x180"},              ScreenChoice::Ask,        240, 180, 0, false, false, true},  // the smallest
        {{"--size", "8192x8192"},            ScreenChoice::Ask,       8192, 8192, 0, false, false, true},
        {{"--start", "95"},                  ScreenChoice::Ask,        640, 480, 9500, false, false, true},
        {{"--start", "95.5"},                ScreenChoice::Ask,        640, 480, 9550, false, false, true},
        {{"--start", "0.07"},                ScreenChoice::Ask,        640, 480, 7, false, false, true},  // no binary rounding
        {{"--start", "173.75"},              ScreenChoice::Ask,        640, 480, 17375, false, false, true},  // the last hundredth
        {{"--start", "0"},                   ScreenChoice::Ask,        640, 480, 0, false, false, true},
        {{"--loop"},                         ScreenChoice::Ask,        640, 480, 0, true,  false, true},
        {{"--stats"},                        ScreenChoice::Ask,        640, 480, 0, false, true,  true},
        {{"--no-sound"},                     ScreenChoice::Ask,        640, 480, 0, false, false, false},
        {{"--no-sound", "--windowed", "--loop", "--stats", "--start", "12", "--size", "800x600"},
                                             ScreenChoice::Windowed,   800, 600, 1200, true, true, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        // The arguments joined by spaces name the row in a failure message, since all rows share
        // the same checks.
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        const ParsedOptions p = parse(c.args);
        // A refused row ends the whole test here, with the parser's own message printed; the field
        // checks below make sense only for a line that was accepted.
        ASSERT_EQ(p.verdict, OptionsVerdict::Run) << line << p.error;
        EXPECT_EQ(p.options.screen, c.screen) << line;
        EXPECT_EQ(p.options.width, c.width) << line;
        EXPECT_EQ(p.options.height, c.height) << line;
        // Derived from the expected size to save a column. This holds only while no row passes
        // --size 640x480: the expression would then expect false although a size was given.
        EXPECT_EQ(p.options.sizeGiven, c.width != 640 || c.height != 480) << line;
        EXPECT_EQ(p.options.start, c.start) << line;
        EXPECT_EQ(p.options.loop, c.loop) << line;
        EXPECT_EQ(p.options.stats, c.stats) << line;
        EXPECT_EQ(p.options.sound, c.sound) << line;
    }
}

// The renderer has its own table because the rows above don't check it. The last row sets it
// between two other options, to show that its value is consumed and parsing goes on after it.
TEST(PlayerOptions, RendererChoice) {
    const struct {
        std::vector<const char*> args;
        RenderBackend renderer;
    } cases[] = {
        {{}, RenderBackend::Gl11},  // the default
        {{"--renderer", "gl11"}, RenderBackend::Gl11},
        {{"--renderer", "gles3"}, RenderBackend::Gles3},
        {{"--renderer", "gles3", "--renderer", "gl11"}, RenderBackend::Gl11},  // the last wins
        {{"--windowed", "--renderer", "gles3", "--no-sound"}, RenderBackend::Gles3},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        const ParsedOptions p = parse(c.args);
        // Stops at the first refused row, as the renderer is compared only for an accepted line.
        ASSERT_EQ(p.verdict, OptionsVerdict::Run) << line << p.error;
        EXPECT_EQ(p.options.renderer, c.renderer) << line;
    }
}

// Command lines that must not start a run; only the verdict and the message are checked, not the
// options. An option that needs a value takes the next word even if that looks like an option:
// "--renderer --windowed" is refused with --windowed quoted as the bad value.
TEST(PlayerOptions, HelpVersionAndErrors) {
    struct Case {
        std::vector<const char*> args;
        OptionsVerdict verdict;
        // Matched anywhere in the message, so the wording around it can change without touching
        // the table.
        const char* error;  // a part of the message, for errors
    } cases[] = {
        // clang-format off
        {{"--help"},                     OptionsVerdict::Help,    ""},
        {{"-h"},                         OptionsVerdict::Help,    ""},
        {{"--windowed", "--help"},       OptionsVerdict::Help,    ""},
        {{"--version"},                  OptionsVerdict::Version, ""},
        {{"--window"},                   OptionsVerdict::Error,   "unknown option --window"},
        {{"fullscreen"},                 OptionsVerdict::Error,   "unknown option fullscreen"},
        {{"--bogus", "--help"},          OptionsVerdict::Error,   "unknown option --bogus"},  // read in order
        {{"--size"},                     OptionsVerdict::Error,   "--size needs a value"},
        {{"--size", "640"},              OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "640x"},             OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "x480"},             OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "239x480"},          OptionsVerdict::Error,   "WIDTHxHEIGHT"},  // too narrow for the glyph atlas
        {{"--size", "640x179"},          OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "8193x480"},         OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "-640x480"},         OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--size", "640x480x"},         OptionsVerdict::Error,   "WIDTHxHEIGHT"},
        {{"--start"},                    OptionsVerdict::Error,   "--start needs a value"},
        {{"--renderer"},                 OptionsVerdict::Error,   "--renderer needs gl11 or gles3"},
        {{"--renderer", "gles2"},        OptionsVerdict::Error,   "--renderer needs gl11 or gles3, not gles2"},
        {{"--renderer", "GL11"},         OptionsVerdict::Error,   "--renderer needs gl11 or gles3, not GL11"},
        {{"--renderer", "--windowed"},   OptionsVerdict::Error,   "not --windowed"},
        {{"--start", "-1"},              OptionsVerdict::Error,   "whole hundredths"},
        {{"--start", "1.234"},           OptionsVerdict::Error,   "whole hundredths"},
        {{"--start", "1."},              OptionsVerdict::Error,   "whole hundredths"},
        {{"--start", ".5"},              OptionsVerdict::Error,   "whole hundredths"},
        {{"--start", "1e2"},             OptionsVerdict::Error,   "whole hundredths"},
        {{"--start", "173.76"},          OptionsVerdict::Error,   "before the production's end, 173.76 s"},
        {{"--start", "99999"},           OptionsVerdict::Error,   "before the production's end"},
        {{"--start", "999999"},          OptionsVerdict::Error,   "before the production's end"},
        {{"--start", "1e9"},             OptionsVerdict::Error,   "seconds from 0 to 173.75 in whole hundredths"},
        // clang-format on
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        const ParsedOptions p = parse(c.args);
        // Both checks let the loop go on after a failure, so one run reports every row that is
        // wrong.
        EXPECT_EQ(p.verdict, c.verdict) << line;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << line << ": " << p.error;
    }
}

}  // namespace
