// The random generator, the tone maps, the sine table and the HSV conversion.
#include "textures/hsv.h"
#include "textures/random.h"
#include "textures/sine_table.h"
#include "textures/state.h"
#include "textures/tone_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(Random, SequenceFromZero) {
    textureState.randomState = 0;
    EXPECT_EQ(nextRandom(), 6641);
    EXPECT_EQ(nextRandom(), 20785);
    EXPECT_EQ(nextRandom(), 6929);
}

TEST(Random, ResultIsTheSignedTopHalfOfTheState) {
    textureState.randomState = 1;  // 0x19F12345 - 0x668A8677 wraps to 0xB3669CCE: negative
    EXPECT_EQ(nextRandom(), static_cast<int32_t>(0xB3669CCEu) >> 16);
    EXPECT_EQ(textureState.randomState, 0xB3669CCEu);
    EXPECT_LT(static_cast<int32_t>(0xB3669CCEu) >> 16, 0);
}

TEST(ToneMaps, Shapes) {
    buildToneMaps();
    for (int i = 0; i < 256; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toneMap(0, static_cast<uint8_t>(i)), i);         // identity
        EXPECT_EQ(toneMap(11, static_cast<uint8_t>(i)), 255 - i);  // falls over the whole range
        EXPECT_EQ(toneMap(15, static_cast<uint8_t>(i)), i < 90 ? 255 - 255 * i / 90 : 0);
        EXPECT_EQ(toneMap(4, static_cast<uint8_t>(i)), (4 * i) & 255);  // sawtooth, four teeth
        EXPECT_EQ(toneMap(34, static_cast<uint8_t>(i)), 255);
    }
    EXPECT_EQ(toneMap(15, 89), 3);
    EXPECT_EQ(toneMap(4, 63), 252);
    EXPECT_EQ(toneMap(4, 64), 0);
}

TEST(ToneMaps, RampHoldsLowBeforeB1AndHighFromB3) {
    buildToneMaps();
    // Map 1: ramp 48 -> 200 between 96 and 140.
    EXPECT_EQ(toneMap(1, 0), 48);
    EXPECT_EQ(toneMap(1, 95), 48);
    EXPECT_EQ(toneMap(1, 96), 48);
    EXPECT_EQ(toneMap(1, 118), 48 + 152 * 22 / 44);
    EXPECT_EQ(toneMap(1, 139), 48 + 152 * 43 / 44);
    EXPECT_EQ(toneMap(1, 140), 200);
    EXPECT_EQ(toneMap(1, 255), 200);
    // Map 16 falls 255 -> 0 between 122 and 126, truncating toward zero.
    EXPECT_EQ(toneMap(16, 121), 255);
    EXPECT_EQ(toneMap(16, 123), 255 - 255 / 4);
    EXPECT_EQ(toneMap(16, 126), 0);
    // Map 7 (times four): 180 up to 336, stored modulo 256.
    EXPECT_EQ(toneMap(7, 0), 180);
    EXPECT_EQ(toneMap(7, 255), 336 - 256);
}

TEST(ToneMaps, SineMapOscillatesSixteenTimesAroundTheCentre) {
    buildToneMaps();
    int lowest = 255, highest = 0, upCrossings = 0;
    for (int i = 0; i < 256; i++) {
        const int v = toneMap(5, static_cast<uint8_t>(i));
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        if (i > 0 && toneMap(5, static_cast<uint8_t>(i - 1)) < 128 && v >= 128) upCrossings++;
    }
    EXPECT_EQ(toneMap(5, 0), 128);
    EXPECT_GE(lowest, 128 - 126);
    EXPECT_LE(highest, 128 + 126);
    EXPECT_GE(highest, 128 + 120);
    EXPECT_EQ(upCrossings, 15);  // 16 periods start at 0 going up; 15 more upward crossings follow
    // Map 24: 64 + trunc(16 sin): truncation toward zero keeps the negative half symmetric.
    EXPECT_EQ(toneMap(24, 0), 64);
}

TEST(SineTable, OneTurnInFloatSteps) {
    buildSineTable();
    EXPECT_EQ(textureState.channelSineTable[0], 0.0f);
    EXPECT_NEAR(textureState.channelSineTable[512], 1.0f, 1e-6f);
    EXPECT_NEAR(textureState.channelSineTable[1024], 0.0f, 1e-5f);
    EXPECT_NEAR(textureState.channelSineTable[1536], -1.0f, 1e-6f);
    // The angle accumulates in float: entry 1 is exactly sin of the float step.
    EXPECT_EQ(textureState.channelSineTable[1], static_cast<float>(std::sin(static_cast<double>(0.0030679617f))));
}

TEST(Hsv, Sectors) {
    struct Case {
        int h, s, v;
        Rgb expected;
    };
    const Case cases[] = {
        {0, 255, 255, {255, 0, 0}},      // sector 0 at its start: pure red
        {20, 255, 255, {255, 120, 0}},   // sector 0: green rising
        {43, 255, 255, {253, 255, 0}},   // sector 1: red falling
        {85, 255, 255, {1, 255, 0}},     // sector 1 near its end
        {100, 255, 255, {0, 255, 88}},   // sector 2: blue rising
        {170, 255, 255, {0, 3, 255}},    // sector 3: green falling
        {180, 255, 255, {56, 0, 255}},   // sector 4: red rising
        {230, 255, 255, {255, 0, 155}},  // sector 5: blue falling
        {0, 128, 200, {200, 99, 99}},    // partial saturation: p = t = 99 (truncated)
        {123, 0, 77, {77, 77, 77}},      // saturation 0 is grey whatever the hue
        {255, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        const Rgb rgb = hsvToRgb(c.h, c.s, c.v);
        EXPECT_EQ(rgb.red, c.expected.red);
        EXPECT_EQ(rgb.green, c.expected.green);
        EXPECT_EQ(rgb.blue, c.expected.blue);
    }
}

// The block form that assembles the texels drops the grey branch and chooses by masks:
// it must give hsvToRgb's bytes for every hue, saturation and value.
TEST(Hsv, TheBlockFormAgreesWithThePointFormEverywhere) {
    uint8_t hue[hsvBlock], saturation[hsvBlock], value[hsvBlock], red[hsvBlock], green[hsvBlock], blue[hsvBlock];
    int mismatches = 0;
    for (int v = 0; v < 256; v++) {
        for (int s = 0; s < 256; s++) {
            for (int h = 0; h < hsvBlock; h++) {
                hue[h] = static_cast<uint8_t>(h);
                saturation[h] = static_cast<uint8_t>(s);
                value[h] = static_cast<uint8_t>(v);
            }
            hsvToRgbBlock(hue, saturation, value, red, green, blue);
            for (int h = 0; h < hsvBlock; h++) {
                const Rgb expected = hsvToRgb(h, s, v);
                if (red[h] != expected.red || green[h] != expected.green || blue[h] != expected.blue) {
                    if (mismatches++ < 5) ADD_FAILURE() << "h " << h << " s " << s << " v " << v;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}
