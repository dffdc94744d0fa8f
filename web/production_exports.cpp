// The production in the page: the calls the page's script (page.js) makes into the
// module on the page's main thread, exported by name (web/CMakeLists.txt). The
// script keeps the page's flow (the question, the sound, the end card) and drives
// the frames from its animation frames; the run itself is the shell's, with the
// page's canvas as its window (platform/web) and without sound of its own (the
// page's audio worklet plays it).
#include "platform/web/web_page.h"
#include "render/render.h"
#include "script/production_script.h"
#include "script/startup_table.h"
#include "shell/clock.h"
#include "shell/production.h"
#include "timeline/tracks.h"
#include "web/page_options.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The frames of captureFrame: the size the other programs capture at.
constexpr int captureWidth = 640, captureHeight = 480;

PageOptions page;   // the address's options (webReadOptions)
std::string reply;  // the text the last call handed back

// What the capture has run: frames of a run from 0 at fps frames a second, frame m
// at m * 100 / fps, truncated; every frame before nextFrame has been stepped or
// drawn, and nothing else has (else continues is false and the next capture starts
// from the run's start again).
struct Capture {
    int32_t fps = 0;
    int64_t nextFrame = 0;
    int32_t lastTime = -1;  // clock units of the frame drawn last
    bool continues = false;
    std::vector<uint8_t> drawn, rows;  // RGBA from the bottom as read back; the same from the top
} capture;

int32_t gridTime(int64_t frame, int32_t fps) { return static_cast<int32_t>(frame * 100 / fps); }

}  // namespace

extern "C" {

// Reads the page's address (location.search): the options as JSON
// (web/page_options.h), or {"error": "..."} when the address is refused.
const char* webReadOptions(const char* query) {
    computeProductionEnd(productionScript);
    const ParsedPageOptions parsed = parsePageOptions(query, static_cast<int32_t>(productionEnd()));
    page = parsed.options;
    if (parsed.valid) {
        reply = pageOptionsJson(page);
    } else {
        reply = "{\"error\":\"";
        for (const char c : parsed.error) {
            if (c == '"' || c == '\\') reply += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) reply += c;
        }
        reply += "\"}";
    }
    return reply.c_str();
}

// The production's end in clock units.
int webProductionEnd() { return static_cast<int>(productionEnd()); }

// Opens the canvas as the window, builds everything and steps up to the address's
// start, as the player does with --windowed or --fullscreen (fullscreen: the
// viewer's answer) and --no-sound; with ?capture the canvas is 640x480 whatever
// the page, and kept readable. 1 when the run began; 0 when the window could not be
// opened (the page was told why, isolineMessage).
int webBegin(int fullscreen) {
    PlayerOptions options = page.player;
    options.screen = fullscreen ? ScreenChoice::Fullscreen : ScreenChoice::Windowed;
    options.sound = false;
    options.loop = false;  // the page starts each run itself, the sound with it
    options.stats = false;
    options.renderer = RenderBackend::Gles3;
    WebCanvas canvas;
    canvas.followPage = !page.capture;
    canvas.preserveDrawingBuffer = page.capture;
    webDescribeCanvas(canvas);
    if (page.capture) {
        options.width = captureWidth;
        options.height = captureHeight;
        options.start = 0;
    } else {
        webCanvasFitPage(&options.width, &options.height);
        options.sizeGiven = true;
    }
    int status = 0;
    return beginProduction(options, &status) ? 1 : 0;
}

// One pass of the loop (stepProduction): 0 go on, 1 the viewer ended the run
// (Escape, or a click in full screen), 2 the production's end.
int webStep() {
    const StepResult step = stepProduction();
    switch (step.verdict) {
        case StepVerdict::GoOn: return 0;
        case StepVerdict::Quit: return 1;
        case StepVerdict::Finished: return 2;
    }
    return 1;
}

// The production time the step draws at now, in clock units (the page's clock holds
// still through an animation frame, so the step before or after reads the same).
int webNow() { return static_cast<int>(productionTime()); }

// Runs again from clock unit `start` after a step said 1 or 2 (restartProduction);
// the input that came meanwhile is dropped.
void webRestart(int start) {
    webDropInput();
    restartProduction(start);
}

// The frame the production shows at clock unit `time`, with every frame of a run
// from 0 at fps frames a second before it stepped, as isoline-capture --fps FPS
// --from TIME does: 640 x 480 RGBA bytes, rows from the top. Times may come in
// any order; one that continues the frames run so far (the same rate, a later
// time, the last drawn on the rate's frame times) costs only the frames between.
// Null for a time outside the production or a rate outside 1..1000.
const uint8_t* webCaptureFrame(int time, int fps) {
    if (!page.capture || time < 0 || time >= static_cast<int>(productionEnd()) || fps < 1 || fps > 1000) return nullptr;
    if (!(capture.continues && fps == capture.fps && time > capture.lastTime)) {
        rewindContent();
        capture.nextFrame = 0;
    }
    for (; gridTime(capture.nextFrame, fps) < time; ++capture.nextFrame)
        stepFrame(static_cast<float>(gridTime(capture.nextFrame, fps)));
    renderFrame(static_cast<float>(time));
    capture.continues = gridTime(capture.nextFrame, fps) == time;  // the drawn frame is the rate's own
    if (capture.continues) ++capture.nextFrame;
    capture.fps = fps;
    capture.lastTime = time;
    const size_t rowBytes = captureWidth * 4;
    capture.drawn.resize(rowBytes * captureHeight);
    capture.rows.resize(rowBytes * captureHeight);
    renderReadPixels(0, 0, captureWidth, captureHeight, capture.drawn.data());
    for (int y = 0; y < captureHeight; ++y)
        std::copy_n(capture.drawn.data() + (captureHeight - 1 - y) * rowBytes, rowBytes,
                    capture.rows.data() + y * rowBytes);
    return capture.rows.data();
}
}
