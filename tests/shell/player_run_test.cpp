// The player's options in a whole run, driven by the headless backend's scripted
// viewer: the question skipped, the picture between bars, a late start that shows
// the capture's frame, a loop that starts again from fresh state, silence without a
// device, and the frame statistics.
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "render/render.h"
#include "shell/clock.h"
#include "shell/frame_stats.h"
#include "shell/picture.h"
#include "shell/production.h"
#include "shell/state.h"
#include "tests/support/png_image.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

bool logged(const std::string& line) {
    return std::find(headlessRecord.log.begin(), headlessRecord.log.end(), line) != headlessRecord.log.end();
}

bool asked() {
    return std::any_of(headlessRecord.log.begin(), headlessRecord.log.end(),
                       [](const std::string& l) { return l.rfind("ask ", 0) == 0; });
}

// The drawable as RGB rows from the top, as the capture writes its frames.
RgbImage readDrawable(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    renderReadPixels(0, 0, width, height, rgba.data());
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixels[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + c];
    return image;
}

class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        headlessAudioReset();
        shellState = ShellState{};
        timelineState.productionEnd = 0;
    }
    void TearDown() override {
        headlessReset();
        headlessAudioReset();
        renderUseBackend(RenderBackend::Gl11);  // the next test's run chooses again
    }
    static int run(const PlayerOptions& options, bool* endedByItself = nullptr) {
        try {
            const int status = runProduction(options);
            if (endedByItself) *endedByItself = false;
            return status;
        } catch (const HeadlessExit& exit) {
            if (endedByItself) *endedByItself = true;
            return exit.status;
        }
    }
};

TEST_F(PlayerRun, ScreenChoiceSkipsTheQuestion) {
    const struct {
        ScreenChoice screen;
        const char* window;
    } cases[] = {{ScreenChoice::Windowed, "create window isoline 640x480 normal"},
                 {ScreenChoice::Fullscreen, "create window isoline 640x480 popup"}};
    for (const auto& c : cases) {
        SetUp();
        PlayerOptions o;
        o.screen = c.screen;
        headlessScript.events = {eventOf(EventKind::Close)};
        EXPECT_EQ(run(o), 0) << c.window;
        EXPECT_FALSE(asked()) << c.window;
        EXPECT_TRUE(logged(c.window));
    }
}

TEST(Picture, CentredFourByThree) {
    const struct {
        int width, height;
        PictureRect picture;
    } cases[] = {
        // clang-format off
        {640, 480,   {0, 0, 640, 480}},
        {1280, 720,  {160, 0, 960, 720}},     // wider: bars left and right
        {800, 480,   {80, 0, 640, 480}},
        {640, 640,   {0, 80, 640, 480}},      // taller: bars below and above
        {641, 480,   {0, 0, 640, 480}},       // one spare column goes to the right
        {1920, 1080, {240, 0, 1440, 1080}},
        {240, 180,   {0, 0, 240, 180}},
        // clang-format on
    };
    for (const auto& c : cases) {
        const PictureRect p = centredPicture(c.width, c.height);
        EXPECT_EQ(p.x, c.picture.x) << c.width << "x" << c.height;
        EXPECT_EQ(p.y, c.picture.y) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, c.picture.width) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.picture.height) << c.width << "x" << c.height;
    }
}

// The picture of a wide window is the 640x480 picture at the same time, between black bars
// (to rounding);
// a resize afterwards stretches it over the new client area again.
TEST_F(PlayerRun, WideWindowShowsThePictureBetweenBars) {
    PlayerOptions plain;
    plain.screen = ScreenChoice::Windowed;
    plain.start = 500;
    plain.sound = false;
    RgbImage reference;
    headlessScript.onSwap = [&](int swap) {
        if (swap == 2) {
            reference = readDrawable(640, 480);
            headlessScript.events.push_back(eventOf(EventKind::Close));
        }
    };
    ASSERT_EQ(run(plain), 0);

    SetUp();
    PlayerOptions wide = plain;
    wide.width = 800;
    wide.sizeGiven = true;
    RgbImage frame;
    int widthAfterResize = 0;
    headlessScript.events = {resizedEvent(800, 480)};  // the same size: nothing changes
    headlessScript.onSwap = [&](int swap) {
        if (swap == 2) {
            frame = readDrawable(800, 480);
            headlessScript.events.push_back(resizedEvent(700, 480));
        }
        if (swap == 3) {
            widthAfterResize = windowWidth();
            headlessScript.events.push_back(eventOf(EventKind::Close));
        }
    };
    ASSERT_EQ(run(wide), 0);
    ASSERT_EQ(frame.pixels.size(), 800u * 480 * 3);
    int barPixelsNotBlack = 0, picturePixelsDiffering = 0;
    int64_t summedDifference = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * 800 + x) * 3];
            if (x < 80 || x >= 720) {
                barPixelsNotBlack += (p[0] | p[1] | p[2]) != 0;
            } else {
                const uint8_t* r = &reference.pixels[(static_cast<size_t>(y) * 640 + x - 80) * 3];
                bool differs = false;
                for (int c = 0; c < 3; ++c) {
                    summedDifference += std::abs(p[c] - r[c]);
                    differs = differs || p[c] != r[c];
                }
                picturePixelsDiffering += differs;
            }
        }
    }
    EXPECT_EQ(barPixelsNotBlack, 0);
    // The rasteriser interpolates colours and texture coordinates in floating point
    // from window positions: a picture moved by whole pixels differs by a unit here
    // and there (a few units where that moves a texel edge); a picture stretched or
    // moved by a pixel differs almost everywhere.
    EXPECT_LT(picturePixelsDiffering, 640 * 480 / 100);
    EXPECT_LT(static_cast<double>(summedDifference) / (640 * 480 * 3), 0.05);
    EXPECT_EQ(widthAfterResize, 700);  // the viewport follows a real resize, as without --size
}

// A run started at S shows, as its first frame, the capture's frame at S: the frames
// before S are stepped at the capture's 60 frames a second by the same routine.
TEST_F(PlayerRun, LateStartShowsTheCapturesFrame) {
    ScratchFolder scratch;
    for (int32_t start : {1, 1234, 9550}) {
        SetUp();
        const std::string folder = scratch.path("from-" + std::to_string(start));
        char from[32], to[32];
        std::snprintf(from, sizeof from, "%d.%02d", start / 100, start % 100);
        std::snprintf(to, sizeof to, "%d.%02d", (start + 1) / 100, (start + 1) % 100);
        const ToolRun capture = runTool({std::string(ISOLINE_BINARY_DIR) + "/tools/capture/isoline-capture", "--frames",
                                         folder, "--from", from, "--to", to});
        ASSERT_EQ(capture.status, 0) << capture.err;
        RgbImage captured;
        std::string reason;
        ASSERT_TRUE(readPng(folder + "/frame-000000.png", &captured, &reason)) << reason;

        PlayerOptions o;
        o.screen = ScreenChoice::Windowed;
        o.start = start;
        RgbImage live;
        float firstTime = -1;
        headlessScript.onSwap = [&](int swap) {
            if (swap == 2) {
                live = readDrawable(640, 480);
                headlessScript.events.push_back(eventOf(EventKind::Close));
            }
        };
        // The first frame's time: the clock does not move between the start and it.
        headlessScript.events = {};
        ASSERT_EQ(run(o), 0);
        firstTime = productionTime();
        EXPECT_EQ(firstTime, static_cast<float>(start));
        EXPECT_TRUE(live.pixels == captured.pixels) << "the frame at " << from << " s differs from the capture's";
    }
}

// --renderer: the window's context speaks the chosen backend's interface, and the
// player's first frame is the capture's frame drawn by the same backend.
TEST_F(PlayerRun, RendererChoiceDrawsTheCapturesFrameOfThatBackend) {
    ScratchFolder scratch;
    const struct {
        RenderBackend renderer;
        const char* name;
        bool es3;
    } cases[] = {{RenderBackend::Gl11, "gl11", false}, {RenderBackend::Gles3, "gles3", true}};
    RgbImage frames[2];
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SetUp();
        const std::string folder = scratch.path(c.name);
        const ToolRun capture = runTool({std::string(ISOLINE_BINARY_DIR) + "/tools/capture/isoline-capture", "--frames",
                                         folder, "--from", "12.34", "--to", "12.35", "--renderer", c.name});
        ASSERT_EQ(capture.status, 0) << capture.err;
        RgbImage captured;
        std::string reason;
        ASSERT_TRUE(readPng(folder + "/frame-000000.png", &captured, &reason)) << reason;

        PlayerOptions o;
        o.screen = ScreenChoice::Windowed;
        o.start = 1234;
        o.sound = false;
        o.renderer = c.renderer;
        headlessScript.onSwap = [&](int swap) {
            if (swap == 2) {
                frames[i] = readDrawable(640, 480);
                headlessScript.events.push_back(eventOf(EventKind::Close));
            }
        };
        ASSERT_EQ(run(o), 0) << c.name;
        EXPECT_EQ(renderBackendInUse(), c.renderer) << c.name;
        EXPECT_EQ(headlessRecord.contextEs3, c.es3) << c.name;
        EXPECT_TRUE(frames[i].pixels == captured.pixels) << "the " << c.name << " frame differs from the capture's";
    }
    // The two backends draw the same scene by different means: a run that drew
    // through one of them twice would match here.
    EXPECT_FALSE(frames[0].pixels == frames[1].pixels);
}

// The music of a late start is the music a run from 0 plays then: the first ring
// holds the sound a whole pass would have at S.
TEST_F(PlayerRun, LateStartPlaysTheMusicFromThere) {
    ScratchFolder scratch;
    const int32_t start = 1234;
    const ToolRun wav = runTool({std::string(ISOLINE_BINARY_DIR) + "/tools/capture/isoline-capture", "--wav",
                                 scratch.path("s.wav"), "--from", "12.34", "--to", "12.54"});
    ASSERT_EQ(wav.status, 0) << wav.err;
    const std::string sound = readFileText(scratch.path("s.wav"));
    ASSERT_EQ(sound.size(), 44u + 20 * 441 * 4);

    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    o.start = start;
    std::string ring;
    headlessScript.onSwap = [&](int swap) {
        if (swap == 2) {
            ASSERT_NE(headlessAudio.buffer, nullptr);
            ring.assign(reinterpret_cast<const char*>(headlessAudio.buffer), 20 * 441 * 4);
            headlessScript.events.push_back(eventOf(EventKind::Close));
        }
    };
    ASSERT_EQ(run(o), 0);
    EXPECT_TRUE(ring == sound.substr(44)) << "the ring does not start with the sound at 12.34 s";
}

// At the end a looping run starts again: the clock, the music and everything the
// frames changed; its frames are the first run's frames at the same times.
TEST_F(PlayerRun, LoopStartsAgainWithTheSameFrames) {
    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    o.loop = true;
    headlessScript.millisecondsPerSwap = 2000;  // frames at 0, 200, ... 17200, then 0 again
    std::map<int, RgbImage> firstRun;
    int framesCompared = 0, framesDiffering = 0, opensBefore = 0;
    headlessScript.onSwap = [&](int swap) {
        const int frame = swap - 2;  // swap 2 shows the frame at 0
        if (frame < 0) return;
        const bool second = frame >= 87;  // 87 frames a run: 0 .. 17200
        const int inRun = frame % 87;
        if (inRun % 11 != 0 && inRun != 86) return;
        if (!second) {
            firstRun[inRun] = readDrawable(640, 480);
            opensBefore = headlessAudio.opens;
            return;
        }
        framesCompared++;
        const bool differs = !(readDrawable(640, 480).pixels == firstRun[inRun].pixels);
        if (differs) ADD_FAILURE() << "the second run's frame at " << inRun * 200 << " differs from the first's";
        framesDiffering += differs;
        if (inRun == 86) headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
    };
    bool endedByItself = true;
    EXPECT_EQ(run(o, &endedByItself), KEY_ESCAPE);
    EXPECT_FALSE(endedByItself);
    EXPECT_EQ(framesCompared, 9);
    EXPECT_EQ(framesDiffering, 0);
    EXPECT_EQ(headlessAudio.opens, opensBefore);  // the music started again on the open device
}

// A host that keeps the window (a page's play again) runs the production again after
// Escape: the same frames as the first run at the same times, and the Escape still
// held from the first run does not end the second.
TEST_F(PlayerRun, RestartAfterEscapeDrawsTheFirstRunsFrames) {
    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    headlessScript.millisecondsPerSwap = 2000;  // frames at 0, 200, 400, ...
    std::vector<RgbImage> frames;
    headlessScript.onSwap = [&](int swap) {
        if (swap >= 2) frames.push_back(readDrawable(640, 480));  // swap 1 is start-up's black screen
    };
    int status = 0;
    ASSERT_TRUE(beginProduction(o, &status));
    for (int k = 0; k < 4; ++k) ASSERT_EQ(stepProduction().verdict, StepVerdict::GoOn);
    headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));  // and never let go
    EXPECT_EQ(stepProduction().verdict, StepVerdict::Quit);
    ASSERT_EQ(frames.size(), 4u);

    restartProduction(0);
    for (int k = 0; k < 4; ++k) ASSERT_EQ(stepProduction().verdict, StepVerdict::GoOn) << "step " << k;
    ASSERT_EQ(frames.size(), 8u);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(frames[4 + k].pixels == frames[k].pixels) << "the frame at " << k * 200 << " differs";
    headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
    EXPECT_EQ(stepProduction().verdict, StepVerdict::Quit);
    EXPECT_EQ(endProduction(), KEY_ESCAPE);
}

TEST_F(PlayerRun, NoSoundOpensNoDeviceAndKeepsTime) {
    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    o.sound = false;
    headlessAudio.failOpen = true;  // a machine without sound: the run does not need it
    headlessScript.millisecondsPerSwap = 100;
    float timeAtSwap5 = 0;
    headlessScript.onSwap = [&](int swap) {
        if (swap == 5) {
            timeAtSwap5 = productionTime();
            headlessScript.events.push_back(eventOf(EventKind::Close));
        }
    };
    EXPECT_EQ(run(o), 0);
    EXPECT_EQ(headlessAudio.opens, 0);
    EXPECT_EQ(timeAtSwap5, 40.0f);  // four frames of 100 ms since the clock started
}

// Without a sound device the production does not run: the shell says so in the
// same words, on standard output, and ends with status 1 (a late start too).
TEST_F(PlayerRun, NoSoundDeviceSaysSoundInitFailedAndEndsWithOne) {
    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    headlessAudio.failOpen = true;
    headlessScript.onSwap = [](int) { headlessScript.events.push_back(eventOf(EventKind::Close)); };
    testing::internal::CaptureStdout();
    bool endedByItself = false;
    EXPECT_EQ(run(o, &endedByItself), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound init failed.\n");
    EXPECT_TRUE(endedByItself);
    EXPECT_FALSE(headlessAudio.open);
}

TEST(FrameStats, PercentilesFromTheHistogram) {
    const struct {
        std::vector<double> ms;
        double median, p99, worst;
        int64_t slow;
    } cases[] = {
        // clang-format off
        {{},                                   0.0,  0.0,  0.0,   0},
        {{5.0},                                5.0,  5.0,  5.0,   0},
        {{1.0, 2.0, 3.0},                      2.0,  3.0,  3.0,   0},
        {{16.7, 16.71, 2.0},                   16.7, 16.71, 16.71, 1},  // 16.7 is not over; never past the worst
        {{0.0, 0.04, 0.05, 0.3},               0.1,  0.3,  0.3,   0},  // the first bin holds everything up to 0.1
        {{16.62, 16.64, 1.0},                  16.64, 16.64, 16.64, 0},  // one 0.1 ms bin: its edge is past the worst
        {{2500.0, 1.0},                        1.0,  2500.0, 2500.0, 1},  // past the last bin: the worst, exact
        // clang-format on
    };
    for (const auto& c : cases) {
        FrameStats stats;
        for (double ms : c.ms) countFrameTime(&stats, ms);
        EXPECT_EQ(stats.frames, static_cast<int64_t>(c.ms.size()));
        EXPECT_NEAR(frameTimePercentile(stats, 0.5), c.median, 1e-9) << c.ms.size();
        EXPECT_NEAR(frameTimePercentile(stats, 0.99), c.p99, 1e-9) << c.ms.size();
        EXPECT_DOUBLE_EQ(stats.worstMs, c.worst);
        EXPECT_EQ(stats.slowFrames, c.slow);
    }
}

TEST_F(PlayerRun, StatsPrintedAtExit) {
    PlayerOptions o;
    o.screen = ScreenChoice::Windowed;
    o.stats = true;
    o.sound = false;
    headlessScript.onSwap = [](int swap) {
        if (swap == 4) headlessScript.events.push_back(keyEvent(true, KEY_ESCAPE));
    };
    testing::internal::CaptureStderr();
    run(o);
    const std::string err = testing::internal::GetCapturedStderr();
    // Frames at swaps 2, 3 and 4, and the one Escape ended after.
    EXPECT_NE(err.find("isoline: 4 frames drawn; frame time median "), std::string::npos) << err;
    EXPECT_NE(err.find(" over 16.7 ms"), std::string::npos) << err;
}

}  // namespace
