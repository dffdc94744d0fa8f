// The one reader of seconds on the command lines (the player's --start, the
// capture's --from and --to): what it takes, and everything it refuses.
#include "platform/seconds.h"

#include <gtest/gtest.h>

namespace {

TEST(Seconds, DecimalSecondsWithUpToTwoDecimals) {
    struct Case {
        const char* text;
        int32_t units;  // -1: refused
    } cases[] = {
        // clang-format off
        {"0", 0},            {"12", 1200},          {"12.5", 1250},      {"12.50", 1250},
        {"0.07", 7},         {"95.5", 9550},        {"173.76", 17376},   {"007", 700},
        {"9999999.99", 999999999},                  // the most that 32-bit clock units are given
        {".5", -1},          {"10.", -1},           {"1e1", -1},         {"0x10", -1},
        {"1.234", -1},       {"-1", -1},            {"+1", -1},          {"", -1},
        {".", -1},           {"1.2.3", -1},         {" 1", -1},          {"1 ", -1},
        {"nan", -1},         {"inf", -1},           {"1s", -1},          {"10000000", -1},
        {"1,5", -1},
        // clang-format on
    };
    for (const Case& c : cases) {
        int32_t units = -7;
        const bool read = parseSeconds(c.text, &units);
        EXPECT_EQ(read, c.units >= 0) << '"' << c.text << '"';
        EXPECT_EQ(units, read ? c.units : -7) << '"' << c.text << "\" (refused leaves the value alone)";
    }
}

TEST(Seconds, TextReadsBackAsTheSameUnits) {
    for (const int32_t units : {0, 7, 50, 1250, 17376, 999999999}) {
        const std::string text = secondsText(units);
        int32_t back = -1;
        ASSERT_TRUE(parseSeconds(text.c_str(), &back)) << text;
        EXPECT_EQ(back, units) << text;
    }
    EXPECT_EQ(secondsText(17376), "173.76");
    EXPECT_EQ(secondsText(7), "0.07");
}

}  // namespace
