// The page's address as the production's options (web/page_options.h): a table of
// addresses and what they give, and of refused ones and what the page says.
#include "web/page_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The end handed to each parse, in hundredths of a second, and itself excluded: 173.75 parses to
// 17375 and is accepted, while 173.76 gives 17376 and is refused. The refusal messages below spell
// out both figures, so changing this value means changing them too.
constexpr int32_t end = 17376;

// Each row states all six results, so an option that also disturbs a field it should leave alone
// fails its row. Without a screen word the choice stays Ask, and without a start it is 0. Sound is
// the one switch that begins on, which is why its option is the negative nosound.
TEST(PageOptions, AcceptedAddresses) {
    struct Case {
        const char* query;
        ScreenChoice screen;
        // Whole hundredths of a second, not seconds: 95.5 in the address becomes 9550.
        int32_t start;
        bool loop, stats, sound, capture;
    } cases[] = {
        // clang-format off
        {"",                                  ScreenChoice::Ask,        0,     false, false, true,  false},
        {"?",                                 ScreenChoice::Ask,        0,     false, false, true,  false},
        {"?windowed",                         ScreenChoice::Windowed,   0,     false, false, true,  false},
        {"?fullscreen",                       ScreenChoice::Fullscreen, 0,     false, false, true,  false},
        {"?fullscreen&windowed",              ScreenChoice::Windowed,   0,     false, false, true,  false},  // the last wins
        {"?windowed&fullscreen",              ScreenChoice::Fullscreen, 0,     false, false, true,  false},
        {"?start=95.5",                       ScreenChoice::Ask,        9550,  false, false, true,  false},
        {"?start=0.07",                       ScreenChoice::Ask,        7,     false, false, true,  false},  // no binary rounding
        {"?start=173.75",                     ScreenChoice::Ask,        17375, false, false, true,  false},  // the last hundredth
        {"?start=%39%35",                     ScreenChoice::Ask,        9500,  false, false, true,  false},  // percent-decoded
        {"?loop&stats&nosound",               ScreenChoice::Ask,        0,     true,  true,  false, false},
        {"?capture",                          ScreenChoice::Ask,        0,     false, false, true,  true},
        {"start=12&windowed",                 ScreenChoice::Windowed,   1200,  false, false, true,  false},  // without '?'
        {"?&windowed&&start=1&",              ScreenChoice::Windowed,   100,   false, false, true,  false},  // empty parts
        // clang-format on
    };
    for (const Case& c : cases) {
        const ParsedPageOptions p = parsePageOptions(c.query, end);
        // An assertion, so a refused address ends the test here, with the parser's message shown,
        // before its options are compared.
        ASSERT_TRUE(p.valid) << c.query << ": " << p.error;
        EXPECT_EQ(p.options.player.screen, c.screen) << c.query;
        EXPECT_EQ(p.options.player.start, c.start) << c.query;
        EXPECT_EQ(p.options.player.loop, c.loop) << c.query;
        EXPECT_EQ(p.options.stats, c.stats) << c.query;
        EXPECT_EQ(p.options.player.sound, c.sound) << c.query;
        EXPECT_EQ(p.options.capture, c.capture) << c.query;
    }
}

// A start can fail in two ways: a malformed or absent number gets the message about form, while a
// well-formed one at or past the end gets the message about the end. Each message opens with the
// part as typed, so a bare start has no equals sign in front of its text. One bad part refuses the
// whole address, even after a good one such as windowed.
TEST(PageOptions, RefusedAddressesSayWhatIsWrong) {
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"?start=abc", "start=abc: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start=1e1", "start=1e1: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start=.5", "start=.5: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start=1.234", "start=1.234: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start=-1", "start=-1: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start", "start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)"},
        {"?start=173.76", "start=173.76: start must be before the production's end, 173.76 s"},
        {"?start=200", "start=200: start must be before the production's end, 173.76 s"},
        {"?windowed&bogus",
         "unknown option bogus: the page takes windowed, fullscreen, start=S, loop, stats, nosound "
         "and capture"},
        {"?loop=1", "loop=1: loop takes no value"},
        {"?nosound=", "nosound=: nosound takes no value"},
        {"?windowed=yes", "windowed=yes: windowed takes no value"},
    };
    for (const auto& c : cases) {
        const ParsedPageOptions p = parsePageOptions(c.query, end);
        EXPECT_FALSE(p.valid) << c.query;
        // The whole text is compared, so rewording a message or adding an option to the list of
        // known ones must be matched in the table.
        EXPECT_EQ(p.error, c.message) << c.query;
    }
}

// The comparison is of exact strings, so key order, the lack of spaces and start as an integer of
// hundredths are all fixed here.
TEST(PageOptions, JsonNamesEveryOption) {
    PageOptions o;
    EXPECT_EQ(pageOptionsJson(o),
              R"({"screen":"ask","start":0,"loop":false,"stats":false,"sound":true,"capture":false})");
    // Every field now leaves its default, sound going to false and the other switches to true, so
    // a key that ignored its field would show.
    o.player.screen = ScreenChoice::Fullscreen;
    o.player.start = 9550;
    o.player.loop = true;
    o.stats = true;
    o.player.sound = false;
    o.capture = true;
    EXPECT_EQ(pageOptionsJson(o),
              R"({"screen":"fullscreen","start":9550,"loop":true,"stats":true,"sound":false,"capture":true})");
}

}  // namespace
