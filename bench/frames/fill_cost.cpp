#define GL_GLEXT_PROTOTYPES
#include "bench/frames/fill_cost.h"

#include "bench/frames/frame_clocks.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace {

constexpr int width = 640, height = 480;
constexpr double screenMillions = width * height / 1e6;

// One quad over the whole viewport at window depth 0.5 (identity matrices). The
// texture coordinates put about one texel of a 256-texel texture on a pixel, as the
// production's largest textures are drawn; the normals differ per corner so that a
// sphere map's coordinates sweep the texture too; the colours differ per corner so
// that an interpolated colour is not a constant.
struct QuadVertex {
    GLfloat position[3], normal[3], texCoord[2];
    GLubyte colour[4];
};
constexpr QuadVertex quad[4] = {
    {{-1, -1, 0}, {-0.5f, -0.5f, 0.7f}, {0.0f, 0.0f}, {255, 255, 255, 160}},
    {{1, -1, 0}, {0.5f, -0.5f, 0.7f}, {2.5f, 0.0f}, {200, 255, 255, 200}},
    {{1, 1, 0}, {0.5f, 0.5f, 0.7f}, {2.5f, 1.875f}, {255, 200, 255, 240}},
    {{-1, 1, 0}, {-0.5f, 0.5f, 0.7f}, {0.0f, 1.875f}, {255, 255, 200, 180}},
};

// The depth the buffer is cleared to so that the quads' 0.5 passes or fails the kind's test.
GLclampd clearDepthFor(const FillKind& k, bool pass) {
    const bool greaterFamily = k.depthFunc == GL_GREATER || k.depthFunc == GL_GEQUAL;
    return (pass != greaterFamily) ? 1.0 : 0.0;
}

void drawQuads(const FillKind& k, bool pass, int screens) {
    glClearDepth(clearDepthFor(k, pass));
    glDepthMask(GL_TRUE);  // the depth mask holds for clears too
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(k.depthWrite ? GL_TRUE : GL_FALSE);
    for (int q = 0; q < screens; q++) glDrawArrays(GL_QUADS, 0, 4);
}

FillSample timeBatch(const FillKind& k, bool pass, int screens, const std::vector<pid_t>& rasterThreads) {
    glFinish();
    const double raster0 = threadsCpu(rasterThreads), wall0 = clockMilliseconds(CLOCK_MONOTONIC);
    drawQuads(k, pass, screens);
    glFinish();
    const double millions = screens * screenMillions;
    return FillSample{(threadsCpu(rasterThreads) - raster0) / millions,
                      (clockMilliseconds(CLOCK_MONOTONIC) - wall0) / millions};
}

// Draws a batch under an occlusion query (which also has the kind's shader made
// before anything is timed) and says whether the fragments passed are as intended.
bool countsAgree(const FillKind& k, bool pass, int screens) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    drawQuads(k, pass, screens);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint passed = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
    glDeleteQueries(1, &query);
    return passed == (pass ? static_cast<GLuint>(screens) * width * height : 0u);
}

void setUpQuads() {
    glViewport(0, 0, width, height);
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
        glMatrixMode(mode);
        glPushMatrix();
        glLoadIdentity();
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(255, 255, 255, 200);
    glVertexPointer(3, GL_FLOAT, sizeof(QuadVertex), quad[0].position);
    glNormalPointer(GL_FLOAT, sizeof(QuadVertex), quad[0].normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), quad[0].texCoord);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(QuadVertex), quad[0].colour);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void takeDownQuads() {
    for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
}

void useKind(const FillKind& k) {
    applyFillKind(k);
    if (k.vertexColours)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace

std::vector<FillCost> measureFillCosts(const std::vector<FillKind>& kinds, const std::vector<pid_t>& rasterThreads,
                                       int rounds, int screens) {
    glFinish();
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    setUpQuads();

    std::vector<FillCost> costs(kinds.size());
    for (size_t i = 0; i < kinds.size(); i++) {
        useKind(kinds[i]);
        costs[i].countsAgree = countsAgree(kinds[i], true, screens);
        if (kinds[i].rejects()) costs[i].countsAgree = costs[i].countsAgree && countsAgree(kinds[i], false, screens);
    }
    FillSamples samples(kinds.size());
    for (int r = 0; r < rounds; r++) {
        for (size_t i = 0; i < kinds.size(); i++) {
            useKind(kinds[i]);
            samples.addPassed(i, timeBatch(kinds[i], true, screens, rasterThreads));
            if (kinds[i].rejects()) samples.addRejected(i, timeBatch(kinds[i], false, screens, rasterThreads));
        }
    }
    std::vector<FillCost> measured = samples.medians();
    for (size_t i = 0; i < kinds.size(); i++) measured[i].countsAgree = costs[i].countsAgree;

    takeDownQuads();
    glPopClientAttrib();
    glPopAttrib();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glFinish();
    return measured;
}

void FillSamples::addPassed(size_t kind, FillSample s) {
    passedCpu[kind].push_back(s.cpu);
    passedWall[kind].push_back(s.wall);
}

void FillSamples::addRejected(size_t kind, FillSample s) {
    rejectedCpu[kind].push_back(s.cpu);
    rejectedWall[kind].push_back(s.wall);
}

std::vector<FillCost> FillSamples::medians() const {
    std::vector<FillCost> costs(passedCpu.size());
    for (size_t i = 0; i < costs.size(); i++) {
        costs[i].passedCpu = percentile(passedCpu[i], 0.5);
        costs[i].passedWall = percentile(passedWall[i], 0.5);
        costs[i].rejectedCpu = percentile(rejectedCpu[i], 0.5);
        costs[i].rejectedWall = percentile(rejectedWall[i], 0.5);
    }
    return costs;
}
