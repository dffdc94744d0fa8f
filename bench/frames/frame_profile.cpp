// Where each frame goes: the whole production drawn on the headless context at a
// fixed rate, with every GL call it makes passing through the wrappers below. The
// production's libraries are linked statically into this program, so its own
// definitions of the GL entry points take their place; each forwards to the
// driver's (dlsym RTLD_NEXT) and, while a frame is profiled, is counted and timed
// against the scene drawing at the time (timeline's scene-draw observer).
//
// Per draw (glDrawElements, glCallList): an occlusion query (GL_SAMPLES_PASSED) and,
// where the context has them, a pipeline-statistics query of fragment shader
// invocations: what the rasteriser shaded against what reached the framebuffer.
// Per frame: the wall time up to glFinish and the CPU time of the main thread
// (split into the time inside GL calls, the driver's, and the rest, ours) and of
// the rasteriser's threads (per-thread CPU clocks).
//
// Queries and timers cost time of their own: the timers' cost per wrapped call is
// measured at the start and taken off (the part between a call's two CPU-clock reads
// off the driver's time, the rest off ours); the queries' stays in the driver's.
// The times here are for comparing scenes with each other; bench_frames measures the
// production without wrappers.
#include "bench/frames/frame_clocks.h"
#include "behaviours/catalogue.h"
#include "geometry/mesh_store.h"
#include "platform/headless/headless.h"
#include "script/production_script.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Kind { Draw, State, Matrix, Query, Clear, Copy, Read, Flush, Other };

struct Counts {
    long draws = 0, emptyDraws = 0, stateChanges = 0, matrixOps = 0, queries = 0, clears = 0, copies = 0, reads = 0,
         flushes = 0;
    long calls = 0;                               // wrapped calls timed, for taking the timers' cost off
    double fragments = 0, shaded = 0;             // samples passed; fragment shader invocations
    double driverMs = 0, waitMs = 0, oursMs = 0;  // main thread: CPU inside GL calls, wall - CPU inside them, the rest
    void add(const Counts& o) {
        draws += o.draws, emptyDraws += o.emptyDraws, stateChanges += o.stateChanges, matrixOps += o.matrixOps;
        queries += o.queries, calls += o.calls;
        clears += o.clears, copies += o.copies, reads += o.reads, flushes += o.flushes;
        fragments += o.fragments, shaded += o.shaded, driverMs += o.driverMs, waitMs += o.waitMs, oursMs += o.oursMs;
    }
};

struct DrawRecord {
    int scene, object;
    const char* call;
    unsigned argument;  // list name or index count
    GLuint samples, invocations;
    double waitMs = 0;  // wall time inside the call beyond its CPU time: the driver waiting for the rasteriser
};

// A call outside the draws that waited for the rasteriser (a copy, a read, a flush), and the draws before it.
struct WaitRecord {
    size_t drawsBefore;
    Kind kind;
    double waitMs;
};

struct Profiler {
    bool active = false;
    bool statistics = false;     // pipeline-statistics queries available
    int scene = 0, object = -1;  // 0: outside any scene draw (the frame's clear and finish)
    int depth = 0;               // wrapped calls nest (a query call inside a draw): only the outer one counts
    double sceneStartCpu = 0, sceneDriverAtStart = 0;
    Counts frame[sceneCount + 1];  // this frame, by scene (0: outside scenes)
    double frameDriverMs = 0;      // running sum, to split a scene's main-thread time
    std::vector<GLuint> sampleQueries, invocationQueries;
    std::vector<DrawRecord> draws;                 // this frame's, in order
    std::vector<WaitRecord> waits;                 // this frame's other calls that waited, in order
    double timerInsideMs = 0, timerOutsideMs = 0;  // the timers' cost per wrapped call (calibrateTimers)
} profiler;

void* realProc(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) p = reinterpret_cast<void*>(eglGetProcAddress(name));
    if (!p) {
        std::fprintf(stderr, "frame_profile: no %s in the GL library\n", name);
        std::exit(1);
    }
    return p;
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(realProc(name));
}

PFNGLGENQUERIESPROC genQueries;
PFNGLBEGINQUERYPROC beginQuery;
PFNGLENDQUERYPROC endQuery;
PFNGLGETQUERYOBJECTUIVPROC queryResult;

// Times one wrapped call on the main thread and counts it against the current scene.
class Call {
public:
    explicit Call(Kind kind) : kind_(kind), outer_(profiler.active && profiler.depth++ == 0) {
        if (!outer_) return;
        cpu0_ = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        wall0_ = clockMilliseconds(CLOCK_MONOTONIC);
        if (kind_ == Kind::Draw) startQueries();
    }
    ~Call() {
        if (!profiler.active) return;
        profiler.depth--;
        if (!outer_) return;
        if (kind_ == Kind::Draw) endQueries();
        const double cpu = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpu0_;
        const double wall = clockMilliseconds(CLOCK_MONOTONIC) - wall0_;
        Counts& c = profiler.frame[profiler.scene];
        c.driverMs += cpu;
        c.waitMs += std::max(0.0, wall - cpu);
        profiler.frameDriverMs += cpu;
        c.calls++;
        if (kind_ == Kind::Draw)
            profiler.draws.back().waitMs = std::max(0.0, wall - cpu);
        else if (wall - cpu > 0.05)
            profiler.waits.push_back(WaitRecord{profiler.draws.size(), kind_, wall - cpu});
        switch (kind_) {
            case Kind::Draw: c.draws++; break;
            case Kind::State: c.stateChanges++; break;
            case Kind::Matrix: c.matrixOps++; break;
            case Kind::Query: c.queries++; break;
            case Kind::Clear: c.clears++; break;
            case Kind::Copy: c.copies++; break;
            case Kind::Read: c.reads++; break;
            case Kind::Flush: c.flushes++; break;
            case Kind::Other: break;
        }
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    void startQueries() {
        const size_t n = profiler.draws.size() - 1;  // noteDraw recorded this draw already
        while (profiler.sampleQueries.size() <= n) {
            GLuint q[2] = {0, 0};
            genQueries(2, q);
            profiler.sampleQueries.push_back(q[0]);
            profiler.invocationQueries.push_back(q[1]);
        }
        beginQuery(GL_SAMPLES_PASSED, profiler.sampleQueries[n]);
        if (profiler.statistics) beginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, profiler.invocationQueries[n]);
    }
    void endQueries() {
        endQuery(GL_SAMPLES_PASSED);
        if (profiler.statistics) endQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    }

    Kind kind_;
    bool outer_;
    double cpu0_ = 0, wall0_ = 0;
};

void noteDraw(const char* call, unsigned argument) {
    if (profiler.active && profiler.depth == 0)
        profiler.draws.push_back(DrawRecord{profiler.scene, profiler.object, call, argument, 0, 0});
}

}  // namespace

// The wrappers: every GL entry point the production's frame uses.
#define WRAP(kind, name, params, args)                           \
    extern "C" void name params {                                \
        static const auto forward = real<void(*) params>(#name); \
        Call call(Kind::kind);                                   \
        forward args;                                            \
    }
// clang-format off
WRAP(State, glEnable, (GLenum cap), (cap))
WRAP(State, glDisable, (GLenum cap), (cap))
WRAP(State, glEnableClientState, (GLenum array), (array))
WRAP(State, glDisableClientState, (GLenum array), (array))
WRAP(State, glBlendFunc, (GLenum s, GLenum d), (s, d))
WRAP(State, glDepthMask, (GLboolean flag), (flag))
WRAP(State, glDepthFunc, (GLenum func), (func))
WRAP(State, glBindTexture, (GLenum target, GLuint texture), (target, texture))
WRAP(State, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
WRAP(State, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
WRAP(State, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))
WRAP(Other, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))
WRAP(Other, glColor4ubv, (const GLubyte* v), (v))
WRAP(Other, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
WRAP(Matrix, glMatrixMode, (GLenum mode), (mode))
WRAP(Matrix, glLoadIdentity, (), ())
WRAP(Matrix, glPushMatrix, (), ())
WRAP(Matrix, glPopMatrix, (), ())
WRAP(Matrix, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
WRAP(Matrix, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
WRAP(Matrix, glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z))
WRAP(Matrix, glLoadMatrixf, (const GLfloat* m), (m))
WRAP(Query, glGetFloatv, (GLenum name, GLfloat* v), (name, v))
WRAP(Query, glGetIntegerv, (GLenum name, GLint* v), (name, v))
WRAP(Query, glGetBooleanv, (GLenum name, GLboolean* v), (name, v))
WRAP(State, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
WRAP(Matrix, glFrustum, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), (l, r, b, t, n, f))
WRAP(Clear, glClear, (GLbitfield mask), (mask))
WRAP(Copy, glCopyTexImage2D, (GLenum target, GLint level, GLenum format, GLint x, GLint y, GLsizei w, GLsizei h, GLint border), (target, level, format, x, y, w, h, border))
WRAP(Copy, glTexSubImage2D, (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, const void* p), (target, level, x, y, w, h, format, type, p))
WRAP(Read, glReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* p), (x, y, w, h, format, type, p))
WRAP(Flush, glFlush, (), ())
WRAP(Flush, glFinish, (), ())
// clang-format on
#undef WRAP

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto forward = real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    noteDraw("elements", static_cast<unsigned>(count));
    Call call(Kind::Draw);
    forward(mode, count, type, indices);
}

extern "C" GLboolean glIsEnabled(GLenum cap) {
    static const auto forward = real<GLboolean (*)(GLenum)>("glIsEnabled");
    Call call(Kind::Query);
    return forward(cap);
}

extern "C" void glCallList(GLuint list) {
    static const auto forward = real<void (*)(GLuint)>("glCallList");
    noteDraw("list", list);
    Call call(Kind::Draw);
    forward(list);
}

namespace {

// What a wrapped call's timers cost, as Call reads them: a CPU clock, the wall clock,
// (the call), the CPU clock and the wall clock again. The part between the two CPU
// readings is counted as the driver's, the rest as ours.
void calibrateTimers() {
    constexpr int rounds = 20000;
    double inside = 0;
    const double start = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    for (int k = 0; k < rounds; k++) {
        const double cpu0 = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double wall0 = clockMilliseconds(CLOCK_MONOTONIC);
        const double cpu1 = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double wall1 = clockMilliseconds(CLOCK_MONOTONIC);
        inside += cpu1 - cpu0;
        profiler.frame[0].waitMs += wall1 - wall0;  // keeps the readings; cleared before the first frame
    }
    const double total = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
    profiler.timerInsideMs = inside / rounds;
    profiler.timerOutsideMs = std::max(0.0, total - inside) / rounds;
}

// Splits a scene's main-thread time into the driver's (inside GL calls) and ours.
void observeScene(int scene, int object) {
    if (!profiler.active) return;
    if (object == -1) {
        profiler.scene = scene;
        profiler.sceneStartCpu = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        profiler.sceneDriverAtStart = profiler.frameDriverMs;
    }
    profiler.object = object;
    if (object == sceneObjects(scene).count) {
        const double cpu = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - profiler.sceneStartCpu;
        profiler.frame[scene].oursMs += cpu - (profiler.frameDriverMs - profiler.sceneDriverAtStart);
        profiler.scene = 0;
        profiler.object = -1;
    }
}

// The scenes the tracks draw at t, in drawing order, e.g. "4 2 12".
std::string sceneSet(float t) {
    std::string set;
    for (int k = 0; k < productionScript.trackCount; k++) {
        const TrackPlan plan = planTrack(productionScript.tracks[k], *productionScript.transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) set += (set.empty() ? "" : " ") + std::to_string(plan.draws[d].scene);
    }
    return set;
}

struct FrameRecord {
    std::string scenes;
    double wall, mainCpu, driverMs, oursMs, rasterCpu, otherCpu, fragments, shaded;
};

constexpr double screen = 640.0 * 480.0;

void printDraws(int t) {
    std::printf("\nevery draw of the frame at t=%d (%s); fragments in pixels\n", t, sceneSet(t).c_str());
    std::printf("  scene object behaviour          mesh  call      argument   passed   shaded  wait ms\n");
    size_t nextWait = 0;
    for (size_t k = 0; k <= profiler.draws.size(); k++) {
        for (; nextWait < profiler.waits.size() && profiler.waits[nextWait].drawsBefore == k; nextWait++) {
            static const char* const kinds[] = {"draw", "state", "matrix", "query", "clear",
                                                "copy", "read",  "flush",  "other"};
            std::printf("  (%s waited %.2f ms)\n", kinds[static_cast<int>(profiler.waits[nextWait].kind)],
                        profiler.waits[nextWait].waitMs);
        }
        if (k == profiler.draws.size()) break;
        const DrawRecord& d = profiler.draws[k];
        const char* behaviour = "-";
        int mesh = -1;
        if (d.scene > 0 && d.object >= 0 && d.object < sceneObjects(d.scene).count) {
            const SceneObject& o = sceneObjects(d.scene).objects[d.object];
            behaviour = behaviourName(o.behaviour);
            mesh = o.mesh;
        }
        std::printf("  %5d %6d %-18s %5d  %-8s %9u %8u %8u %8.2f\n", d.scene, d.object, behaviour, mesh, d.call,
                    d.argument, d.samples, d.invocations, d.waitMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int fps = 60;
    std::vector<int> listTimes;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: frame_profile [--fps N] [--draws T...]\n"
                "  --fps N     frames per second of the run (default 60)\n"
                "  --draws T   also list every draw of the first frame at or after production\n"
                "              time T (clock units) with the fragments it produced\n");
            return 0;
        } else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) {
            fps = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--draws") == 0 && i + 1 < argc) {
            while (i + 1 < argc && argv[i + 1][0] != '-') listTimes.push_back(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "frame_profile: unknown argument %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    headlessReset();
    shellState = ShellState{};
    if (!createWindow(windowTitle, 640, 480, 32, false)) {
        std::fprintf(stderr, "frame_profile: no headless GL context\n");
        return 1;
    }
    genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(realProc("glGenQueries"));
    beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(realProc("glBeginQuery"));
    endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(realProc("glEndQuery"));
    queryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(realProc("glGetQueryObjectuiv"));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    profiler.statistics = extensions && std::strstr(extensions, "GL_ARB_pipeline_statistics_query");
    startUp();
    calibrateTimers();
    observeSceneDraws(observeScene);
    const ProcessThreads threads = findThreads();
    const char* lpThreads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer %s; LP_NUM_THREADS=%s; %zu rasteriser threads; %d fps; fragment shader invocations: %s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), lpThreads ? lpThreads : "(unset)",
                threads.raster.size(), fps, profiler.statistics ? "counted" : "not available");
    std::printf("timers per wrapped call, taken off: %.2f us from ours, %.2f us from the driver's\n",
                1e3 * profiler.timerOutsideMs, 1e3 * profiler.timerInsideMs);

    std::vector<FrameRecord> frames;
    Counts perScene[sceneCount + 1];
    int framesWith[sceneCount + 1] = {};
    std::sort(listTimes.begin(), listTimes.end());
    size_t nextList = 0;
    for (int n = 0;; n++) {
        const int t = n * 100 / fps;
        if (t >= productionEnd()) break;
        for (Counts& c : profiler.frame) c = Counts{};
        profiler.draws.clear();
        profiler.waits.clear();
        profiler.frameDriverMs = 0;
        const double raster0 = threadsCpu(threads.raster), other0 = threadsCpu(threads.other);
        const double cpu0 = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID), wall0 = clockMilliseconds(CLOCK_MONOTONIC);
        profiler.active = true;
        renderFrame(static_cast<float>(t));
        glFinish();
        profiler.active = false;
        const double wall = clockMilliseconds(CLOCK_MONOTONIC) - wall0;
        const double mainCpu = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        const double raster = threadsCpu(threads.raster) - raster0, other = threadsCpu(threads.other) - other0;
        // Query results are ready after glFinish; reading them is outside the frame's time.
        for (size_t k = 0; k < profiler.draws.size(); k++) {
            DrawRecord& d = profiler.draws[k];
            queryResult(profiler.sampleQueries[k], GL_QUERY_RESULT, &d.samples);
            if (profiler.statistics) queryResult(profiler.invocationQueries[k], GL_QUERY_RESULT, &d.invocations);
            Counts& c = profiler.frame[d.scene];
            c.fragments += d.samples;
            c.shaded += d.invocations;
            if (d.samples == 0) c.emptyDraws++;
        }
        // Main-thread time outside every scene draw is ours too (track planning, the frame's set-up).
        double scenesCpu = 0;
        for (int s = 1; s <= sceneCount; s++) scenesCpu += profiler.frame[s].oursMs + profiler.frame[s].driverMs;
        profiler.frame[0].oursMs = std::max(0.0, mainCpu - scenesCpu - profiler.frame[0].driverMs);
        for (Counts& c : profiler.frame) {
            c.oursMs = std::max(0.0, c.oursMs - c.calls * profiler.timerOutsideMs);
            c.driverMs = std::max(0.0, c.driverMs - c.calls * profiler.timerInsideMs);
        }
        FrameRecord record{sceneSet(static_cast<float>(t)), wall, mainCpu, 0, 0, raster, other, 0, 0};
        for (int s = 0; s <= sceneCount; s++) {
            const Counts& c = profiler.frame[s];
            record.driverMs += c.driverMs;
            record.oursMs += c.oursMs;
            record.fragments += c.fragments;
            record.shaded += c.shaded;
            if (s == 0 || c.draws + c.clears + c.matrixOps > 0) {
                perScene[s].add(c);
                framesWith[s]++;
            }
        }
        frames.push_back(record);
        while (nextList < listTimes.size() && listTimes[nextList] <= t) {
            printDraws(t);
            nextList++;
        }
        platformSwapBuffers(shellState.window);
    }

    std::vector<double> wall, ours, driver, raster;
    for (const FrameRecord& f : frames) {
        wall.push_back(f.wall);
        ours.push_back(f.oursMs);
        driver.push_back(f.driverMs);
        raster.push_back(f.rasterCpu);
    }
    std::printf("\nframes: %zu; wall per frame up to glFinish: median %.2f  p90 %.2f  p99 %.2f  worst %.2f ms\n",
                frames.size(), percentile(wall, 0.5), percentile(wall, 0.9), percentile(wall, 0.99),
                *std::max_element(wall.begin(), wall.end()));
    std::printf("CPU per frame, median: main thread ours %.2f ms, in the driver %.2f ms; rasteriser threads %.2f ms\n",
                percentile(ours, 0.5), percentile(driver, 0.5), percentile(raster, 0.5));

    std::printf(
        "\nper scene (0: the frame outside scene draws), means per frame the scene is drawn in;\n"
        "fragments in screens (640 x 480): passed the tests / shaded; times main-thread ms\n");
    std::printf(
        "scene frames  draws  empty  passed  shaded  state matrix query clear copy read flush   ours  driver  wait\n");
    for (int s = 0; s <= sceneCount; s++) {
        if (!framesWith[s]) continue;
        const Counts& c = perScene[s];
        const double k = 1.0 / framesWith[s];
        std::printf("%5d %6d %6.1f %6.1f %7.2f %7.2f %6.0f %6.0f %5.0f %5.2f %4.2f %4.2f %5.2f %6.2f %7.2f %5.2f\n", s,
                    framesWith[s], c.draws * k, c.emptyDraws * k, c.fragments * k / screen, c.shaded * k / screen,
                    c.stateChanges * k, c.matrixOps * k, c.queries * k, c.clears * k, c.copies * k, c.reads * k,
                    c.flushes * k, c.oursMs * k, c.driverMs * k, c.waitMs * k);
    }

    std::map<std::string, std::vector<const FrameRecord*>> byScenes;
    for (const FrameRecord& f : frames) byScenes[f.scenes].push_back(&f);
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [set, list] : byScenes) {
        std::vector<double> w;
        for (const FrameRecord* f : list) w.push_back(f->wall);
        order.push_back({percentile(w, 0.5), set});
    }
    std::sort(order.rbegin(), order.rend());
    std::printf(
        "\nper scene combination (track order), medians per frame: wall ms (and p99, worst), main-thread ours\n"
        "and driver ms, rasteriser threads' CPU ms, fragments passed and shaded in screens\n");
    std::printf("  %-22s %6s %7s %7s %7s %6s %7s %7s %7s %7s\n", "scenes", "frames", "wall", "p99", "worst", "ours",
                "driver", "raster", "passed", "shaded");
    for (const auto& [median, set] : order) {
        std::vector<double> w, o, d, r, p, s;
        for (const FrameRecord* f : byScenes[set]) {
            w.push_back(f->wall), o.push_back(f->oursMs), d.push_back(f->driverMs), r.push_back(f->rasterCpu);
            p.push_back(f->fragments / screen), s.push_back(f->shaded / screen);
        }
        std::printf("  %-22s %6zu %7.2f %7.2f %7.2f %6.2f %7.2f %7.2f %7.2f %7.2f\n", set.c_str(), w.size(), median,
                    percentile(w, 0.99), *std::max_element(w.begin(), w.end()), percentile(o, 0.5), percentile(d, 0.5),
                    percentile(r, 0.5), percentile(p, 0.5), percentile(s, 0.5));
    }
    return 0;
}
