#define GL_GLEXT_PROTOTYPES
#include "bench/frames/draw_fill.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

template <typename F>
F real(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) p = reinterpret_cast<void*>(eglGetProcAddress(name));
    if (!p) {
        std::fprintf(stderr, "draw_fill: no %s in the GL library\n", name);
        std::exit(1);
    }
    return reinterpret_cast<F>(p);
}

// The driver's own entry points, for the calls this file also defines.
struct Driver {
    void (*enable)(GLenum) = real<void (*)(GLenum)>("glEnable");
    void (*disable)(GLenum) = real<void (*)(GLenum)>("glDisable");
    void (*bindTexture)(GLenum, GLuint) = real<void (*)(GLenum, GLuint)>("glBindTexture");
    void (*depthMask)(GLboolean) = real<void (*)(GLboolean)>("glDepthMask");
    void (*depthFunc)(GLenum) = real<void (*)(GLenum)>("glDepthFunc");
    void (*blendFunc)(GLenum, GLenum) = real<void (*)(GLenum, GLenum)>("glBlendFunc");
    void (*drawElements)(GLenum, GLsizei, GLenum,
                         const void*) = real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    void (*newList)(GLuint, GLenum) = real<void (*)(GLuint, GLenum)>("glNewList");
    void (*endList)() = real<void (*)()>("glEndList");
    void (*callList)(GLuint) = real<void (*)(GLuint)>("glCallList");
};

const Driver& driver() {
    static const Driver d;
    return d;
}

// One call made while a list was compiled, in order.
struct ListStep {
    enum class Op { Enable, Disable, BindTexture, DepthMask, DepthFunc, BlendFunc, Draw } op;
    GLenum a = 0, b = 0;  // the state call's arguments
    // A draw: its arguments, and our list holding that draw alone.
    GLenum mode = 0, type = 0;
    GLsizei count = 0;
    const void* indices = nullptr;
    GLuint ownList = 0;
    bool colours = false;  // the colour array was on: a list takes the arrays in as they are when compiled
};

struct Recorder {
    bool compiling = false;  // between the production's glNewList(GL_COMPILE) and glEndList
    GLuint compilingList = 0;
    std::vector<ListStep> steps;                    // of the list being compiled
    std::map<GLuint, std::vector<ListStep>> lists;  // every list compiled, by the production's name

    bool recording = false;  // a frame's draws are being measured
    int statistics = -1;     // fragment shader invocations counted: unknown yet, no, yes
    std::vector<GLuint> passedQueries, coveredQueries, shadedQueries;  // one of each per draw of a frame, reused
    std::vector<DrawFragments> draws;
    std::vector<bool> coveredAsked;  // per draw: its covered fragments were queried (it tests depth)
    std::map<FillKind, int> kindIndex;
    std::vector<FillKind> kinds;
} recorder;

void note(ListStep::Op op, GLenum a, GLenum b = 0) {
    if (recorder.compiling) recorder.steps.push_back(ListStep{op, a, b});
}

// Runs draw with queries around it, noting the kind of its fragments. listColours:
// for a draw of a list, whether the list holds vertex colours (-1 for a draw from
// the arrays, which reads the colour array as it is now).
template <typename Draw>
void measure(Draw draw, int listColours = -1) {
    FillKind kind = currentFillKind();
    if (listColours >= 0) kind.vertexColours = listColours == 1;
    auto found = recorder.kindIndex.find(kind);
    if (found == recorder.kindIndex.end()) {
        found = recorder.kindIndex.emplace(kind, static_cast<int>(recorder.kinds.size())).first;
        recorder.kinds.push_back(kind);
    }
    const size_t n = recorder.draws.size();
    while (recorder.passedQueries.size() <= n) {
        GLuint q[3] = {0, 0, 0};
        glGenQueries(3, q);
        recorder.passedQueries.push_back(q[0]);
        recorder.coveredQueries.push_back(q[1]);
        recorder.shadedQueries.push_back(q[2]);
    }
    if (kind.rejects()) {
        const Driver& d = driver();
        GLboolean colourMask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        d.depthMask(GL_FALSE);
        d.depthFunc(GL_ALWAYS);
        glBeginQuery(GL_SAMPLES_PASSED, recorder.coveredQueries[n]);
        draw();
        glEndQuery(GL_SAMPLES_PASSED);
        d.depthFunc(static_cast<GLenum>(kind.depthFunc));
        d.depthMask(kind.depthWrite ? GL_TRUE : GL_FALSE);
        glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    }
    glBeginQuery(GL_SAMPLES_PASSED, recorder.passedQueries[n]);
    if (recorder.statistics == 1) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, recorder.shadedQueries[n]);
    draw();
    if (recorder.statistics == 1) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glEndQuery(GL_SAMPLES_PASSED);
    recorder.draws.push_back(DrawFragments{found->second, 0, 0, 0});
    recorder.coveredAsked.push_back(kind.rejects());
}

// A recorded list, step by step, each draw measured with the state it meets.
void replay(const std::vector<ListStep>& steps) {
    const Driver& d = driver();
    for (const ListStep& s : steps) {
        switch (s.op) {
            case ListStep::Op::Enable: d.enable(s.a); break;
            case ListStep::Op::Disable: d.disable(s.a); break;
            case ListStep::Op::BindTexture: d.bindTexture(s.a, s.b); break;
            case ListStep::Op::DepthMask: d.depthMask(static_cast<GLboolean>(s.a)); break;
            case ListStep::Op::DepthFunc: d.depthFunc(s.a); break;
            case ListStep::Op::BlendFunc: d.blendFunc(s.a, s.b); break;
            case ListStep::Op::Draw: measure([&] { d.callList(s.ownList); }, s.colours ? 1 : 0); break;
        }
    }
}

}  // namespace

// clang-format off
extern "C" void glEnable(GLenum cap) { note(ListStep::Op::Enable, cap); driver().enable(cap); }
extern "C" void glDisable(GLenum cap) { note(ListStep::Op::Disable, cap); driver().disable(cap); }
extern "C" void glBindTexture(GLenum target, GLuint texture) { note(ListStep::Op::BindTexture, target, texture); driver().bindTexture(target, texture); }
extern "C" void glDepthMask(GLboolean flag) { note(ListStep::Op::DepthMask, flag); driver().depthMask(flag); }
extern "C" void glDepthFunc(GLenum func) { note(ListStep::Op::DepthFunc, func); driver().depthFunc(func); }
extern "C" void glBlendFunc(GLenum s, GLenum d) { note(ListStep::Op::BlendFunc, s, d); driver().blendFunc(s, d); }
// clang-format on

extern "C" void glNewList(GLuint list, GLenum mode) {
    driver().newList(list, mode);
    if (mode != GL_COMPILE) return;  // compile-and-execute: the production never asks for it
    recorder.compiling = true;
    recorder.compilingList = list;
    recorder.steps.clear();
}

extern "C" void glEndList() {
    const Driver& d = driver();
    d.endList();
    if (!recorder.compiling) return;
    recorder.compiling = false;
    // Compiled now, while the arrays still hold what the production's list took in.
    for (ListStep& s : recorder.steps) {
        if (s.op != ListStep::Op::Draw) continue;
        s.ownList = glGenLists(1);
        d.newList(s.ownList, GL_COMPILE);
        d.drawElements(s.mode, s.count, s.type, s.indices);
        d.endList();
    }
    std::vector<ListStep>& kept = recorder.lists[recorder.compilingList];
    for (const ListStep& s : kept)
        if (s.ownList) glDeleteLists(s.ownList, 1);
    kept = recorder.steps;
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const Driver& d = driver();
    if (recorder.compiling) {
        ListStep s{ListStep::Op::Draw};
        s.mode = mode, s.count = count, s.type = type, s.indices = indices;
        s.colours = glIsEnabled(GL_COLOR_ARRAY);
        recorder.steps.push_back(s);
        d.drawElements(mode, count, type, indices);
    } else if (recorder.recording) {
        measure([&] { d.drawElements(mode, count, type, indices); });
    } else {
        d.drawElements(mode, count, type, indices);
    }
}

extern "C" void glCallList(GLuint list) {
    const Driver& d = driver();
    if (!recorder.recording || recorder.compiling) return d.callList(list);
    const auto found = recorder.lists.find(list);
    if (found != recorder.lists.end())
        replay(found->second);
    else
        measure([&] { d.callList(list); });  // not compiled while this program watched: one draw, today's state
}

bool countsShadedFragments() {
    if (recorder.statistics < 0) {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        recorder.statistics = extensions && std::strstr(extensions, "GL_ARB_pipeline_statistics_query") ? 1 : 0;
    }
    return recorder.statistics == 1;
}

void beginDrawRecording() {
    countsShadedFragments();
    recorder.draws.clear();
    recorder.coveredAsked.clear();
    recorder.recording = true;
}

const std::vector<DrawFragments>& endDrawRecording() {
    recorder.recording = false;
    for (size_t k = 0; k < recorder.draws.size(); k++) {
        DrawFragments& d = recorder.draws[k];
        GLuint passed = 0, covered = 0, shaded = 0;
        glGetQueryObjectuiv(recorder.passedQueries[k], GL_QUERY_RESULT, &passed);
        if (recorder.coveredAsked[k]) glGetQueryObjectuiv(recorder.coveredQueries[k], GL_QUERY_RESULT, &covered);
        if (recorder.statistics == 1) glGetQueryObjectuiv(recorder.shadedQueries[k], GL_QUERY_RESULT, &shaded);
        d.passed = passed;
        d.rejected = recorder.coveredAsked[k] ? std::max(0.0, static_cast<double>(covered) - passed) : 0;
        d.shaded = recorder.statistics == 1 ? shaded : d.passed + d.rejected;
    }
    return recorder.draws;
}

const std::vector<FillKind>& drawnFillKinds() { return recorder.kinds; }
