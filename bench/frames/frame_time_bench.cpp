// Frame cost over the whole production at 640 x 480 on the headless context: every
// frame of a 60 fps run is drawn at the time the live clock would read, as the
// program's loop draws it (renderFrame, then the swap), with glFinish before the
// swap so that the rasteriser's work is counted in its frame. Per frame: the wall
// time, the CPU time of the whole process, of the main thread and of the
// rasteriser's threads. Reports the median, 99th percentile and worst frame, and
// per combination of scenes drawn. `--dump DIR T...` also writes the frames at those
// production times (clock units) as DIR/frame-T.rgba (640 x 480, bottom row first).
// `--renderer gles3` draws through the GL ES 3 backend on an ES 3.0 context.
#include "bench/frames/frame_clocks.h"
#include "bench/frames/frame_preparation.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "script/production_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The scenes the tracks draw at t, in drawing order, e.g. "4 2 12".
std::string sceneSet(float t) {
    // A track contributes as many numbers as its plan has draws, so one track can add several. The
    // string serves as the key that groups frames in the report, and the same scenes in another
    // order make another group.
    std::string set;
    for (Track track : tracks) {
        const TrackPlan plan = planTrack(track, transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) set += (set.empty() ? "" : " ") + std::to_string(plan.draws[d].scene);
    }
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    const char* dumpFolder = nullptr;
    int repeatTime = -1, repeatCount = 0, fps = 60;
    bool prepare = false;
    RenderBackend backend = RenderBackend::Gl11;
    std::vector<int> dumpTimes;
    // An option that takes values advances i past them. Since --dump reads everything up to the
    // end of the command line as times, other options have to come before it.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: bench_frames [--fps N] [--renderer gl11|gles3] [--prepare] [--repeat T N] [--dump DIR T...]\n"
                "  --fps N        frames per second of the run (default 60)\n"
                "  --renderer R   what draws: gl11 (the default) or gles3, on a GL ES 3.0 context\n"
                "  --prepare      start each frame's field-object rebuilds on a worker while the\n"
                "                 frame before is rasterised (frame_preparation.h)\n"
                "  --repeat T N   draw the frame at production time T (clock units) N times and\n"
                "                 report its mean CPU cost (for profiling one scene)\n");
            return 0;
        }
        // The lower bound of 1 keeps the frame loop from dividing by zero: atoi gives 0 for text
        // that is not a number.
        if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) fps = std::max(1, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--prepare") == 0) prepare = true;
        if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name != "gl11" && name != "gles3") {
                std::fprintf(stderr, "bench_frames: --renderer needs gl11 or gles3\n");
                return 2;
            }
            backend = name == "gles3" ? RenderBackend::Gles3 : RenderBackend::Gl11;
        }
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 2 < argc) {
            repeatTime = std::atoi(argv[++i]);
            repeatCount = std::atoi(argv[++i]);
        }
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
            dumpFolder = argv[++i];
            while (i + 1 < argc) dumpTimes.push_back(std::atoi(argv[++i]));
        }
    }
    headlessReset();
    shellState = ShellState{};
    // The backend is chosen before the window is made, because the same choice decides which GL
    // API the context is created for.
    if (!renderUseBackend(backend)) {
        std::fprintf(stderr, "bench_frames: --renderer gles3 is not built in this program\n");
        return 2;
    }
    if (!createWindow(windowTitle, 640, 480, 32, false, nullptr,
                      backend == RenderBackend::Gles3 ? GlApi::Es3 : GlApi::DesktopGl)) {
        std::fprintf(stderr, "bench_frames: no headless GL context\n");
        return 1;
    }
    // Taken after the window exists, so the start-up figures leave out the creation of the
    // context.
    const double startCpu = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID), startWall = clockMilliseconds(CLOCK_MONOTONIC);
    startUp();
    std::printf("start-up: %.1f ms CPU, %.1f ms wall\n", clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - startCpu,
                clockMilliseconds(CLOCK_MONOTONIC) - startWall);
    // The swap of behaviours walks the scene objects, so it follows startUp. It has to come before
    // the first frame, or the draws would never look for a prepared mesh.
    if (prepare) takeOverFieldObjects();

    // A negative T leaves this mode off and the whole production runs. Nothing is prepared ahead
    // here, so even with --prepare each field object is rebuilt by its draw.
    if (repeatTime >= 0) {
        const double before = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID),
                     wallBefore = clockMilliseconds(CLOCK_MONOTONIC);
        const double mainBefore = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        for (int k = 0; k < repeatCount; k++) {
            renderFrame(static_cast<float>(repeatTime));
            renderFinish();
            platformSwapBuffers(shellState.window);
        }
        std::printf("t=%d (%s): %.2f ms CPU (main thread %.2f), %.2f ms wall per frame over %d frames\n", repeatTime,
                    sceneSet(repeatTime).c_str(), (clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - before) / repeatCount,
                    (clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) / repeatCount,
                    (clockMilliseconds(CLOCK_MONOTONIC) - wallBefore) / repeatCount, repeatCount);
        return 0;
    }

    // The thread list is read once and used for every frame, so it must be taken when the driver's
    // threads already run.
    const ProcessThreads threads = findThreads();
    const char* lpThreads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer %s; LP_NUM_THREADS=%s; %zu rasteriser threads\n",
                backend == RenderBackend::Gles3 ? "gles3" : "gl11", lpThreads ? lpThreads : "(unset)",
                threads.raster.size());
    struct Frame {
        double wall, cpu, main, raster;
    };
    std::vector<Frame> frames;
    std::map<std::string, std::vector<Frame>> byScenes;
    std::vector<uint8_t> pixels(640 * 480 * 4);
    size_t nextDump = 0;
    std::sort(dumpTimes.begin(), dumpTimes.end());
    for (int n = 0;; n++) {
        // Integer arithmetic in clock units, 100 to the second: at 60 fps the frames fall at 0, 1,
        // 3, 5, 6. Above 100 fps neighbouring frames can share a time.
        const int t = n * 100 / fps;
        if (t >= productionEnd()) break;
        const double cpu0 = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = clockMilliseconds(CLOCK_MONOTONIC);
        const double main0 = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID), raster0 = threadsCpu(threads.raster);
        // Called after the clocks are read, so any wait for the worker counts in the frame that
        // uses its meshes.
        finishPreparedFrame();  // what was started ahead is this frame's
        renderFrame(static_cast<float>(t));
        // --prepare: the next frame's first work starts while this one is rasterised
        // (the program's loop reads the next frame's time only after the swap).
        if (prepare) {
            // Hands the frame's commands over first, so that the rasteriser can work on them while
            // this thread plans the next frame and starts the worker.
            renderFlush();
            // The division is done in integers, as for t at the top of the loop, so the next pass
            // gets the identical float. A prepared mesh is matched on the exact scene time, and (n
            // + 1) * 100.0f / fps would give 1.67 where the loop draws 1. Past the end nothing is
            // started, so the loop never leaves with a worker running.
            const float next = static_cast<float>((n + 1) * 100 / fps);
            if (next < productionEnd()) prepareFrame(productionScript, next);
        }
        renderFinish();
        // Kept in a variable because the dump loop below advances nextDump, after which the same
        // test could give another answer at the final swap.
        const bool dumping = dumpFolder && nextDump < dumpTimes.size() && dumpTimes[nextDump] <= t;
        // A dumped frame is swapped only after its pixels are read, since the back buffer's
        // content is not defined after a swap. Its recorded times therefore leave out both the
        // swap and the writing of the file.
        if (!dumping) platformSwapBuffers(shellState.window);
        // The cpu field covers the whole process, so it includes the main and rasteriser threads
        // and, with --prepare, the worker's rebuilds. The columns overlap and must not be added
        // up.
        const Frame frame{clockMilliseconds(CLOCK_MONOTONIC) - wall0,
                          clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0,
                          clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - main0, threadsCpu(threads.raster) - raster0};
        frames.push_back(frame);
        byScenes[sceneSet(static_cast<float>(t))].push_back(frame);
        // Several requested times can fall on one frame: with 2 and 3 asked for at 60 fps, both
        // are written from the frame at t=3. Each file keeps the requested time in its name.
        while (dumpFolder && nextDump < dumpTimes.size() && dumpTimes[nextDump] <= t) {
            renderReadPixels(0, 0, 640, 480, pixels.data());
            const std::string path =
                std::string(dumpFolder) + "/frame-" + std::to_string(dumpTimes[nextDump]) + ".rgba";
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(pixels.data(), 1, pixels.size(), f);
                std::fclose(f);
            }
            nextDump++;
        }
        if (dumping) platformSwapBuffers(shellState.window);
    }
    // Picks one field of each frame through a pointer to member, giving the plain list of doubles
    // that percentile takes.
    const auto column = [](const std::vector<Frame>& list, double Frame::*field) {
        std::vector<double> values;
        for (const Frame& f : list) values.push_back(f.*field);
        return values;
    };
    const std::vector<double> wall = column(frames, &Frame::wall), cost = column(frames, &Frame::cpu);
    // Percentiles are taken over the frames of the whole run, the first ones included; no warm-up
    // is dropped.
    std::printf("frames: %zu at %d fps\n", frames.size(), fps);
    std::printf(
        "  wall per frame (up to glFinish and the swap): median %.2f  p90 %.2f  p99 %.2f  worst %.2f ms;"
        " over 16.7 ms: %ld\n",
        percentile(wall, 0.5), percentile(wall, 0.9), percentile(wall, 0.99),
        *std::max_element(wall.begin(), wall.end()),
        static_cast<long>(std::count_if(wall.begin(), wall.end(), [](double c) { return c > 16.7; })));
    std::printf("  CPU per frame (process, all threads): median %.2f  p99 %.2f  worst %.2f ms\n", percentile(cost, 0.5),
                percentile(cost, 0.99), *std::max_element(cost.begin(), cost.end()));
    std::printf("  median CPU: main thread %.2f ms, rasteriser threads %.2f ms\n",
                percentile(column(frames, &Frame::main), 0.5), percentile(column(frames, &Frame::raster), 0.5));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so one division by 1024 yields MiB.
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::vector<std::pair<double, std::string>> sets;
    // The median comes first in the pair so that the reverse sort puts the slowest combination on
    // top; equal medians are ordered by the scene string.
    for (const auto& [set, list] : byScenes) sets.push_back({percentile(column(list, &Frame::wall), 0.5), set});
    std::sort(sets.rbegin(), sets.rend());
    std::printf(
        "scenes drawn (track order)  frames  wall: median   p99   worst   CPU: all  main  raster (medians, ms)\n");
    for (const auto& [median, set] : sets) {
        // The set is a key of byScenes, so the lookup finds its list and adds nothing. Each list
        // holds at least one frame, which max_element needs before its result is dereferenced.
        const std::vector<Frame>& list = byScenes[set];
        const std::vector<double> w = column(list, &Frame::wall);
        std::printf("  %-25s %6zu  %12.2f %6.2f %7.2f  %9.2f %5.2f %7.2f\n", set.c_str(), list.size(), median,
                    percentile(w, 0.99), *std::max_element(w.begin(), w.end()),
                    percentile(column(list, &Frame::cpu), 0.5), percentile(column(list, &Frame::main), 0.5),
                    percentile(column(list, &Frame::raster), 0.5));
    }
    return 0;
}
