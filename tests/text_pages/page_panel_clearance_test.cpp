// Every glyph of every page stays clear of the date panel and inside the window in
// every frame (60 a second) where a page and the panel both show. The production
// runs through its real tracks on a headless context; two stand-in behaviours,
// put in place of the pages' and the panel's own, record the GL matrices each
// one draws with. Each glyph's box from the page walk then goes through its own
// translate, scale and turns (done by GL, as the drawing does), the camera and
// the frustum to window pixels, and meets the panel's rectangle likewise.
#include "behaviours/catalogue.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "platform/headless/headless.h"
#include "script/production_script.h"
#include "script/startup_table.h"
#include "text/text_pages.h"
#include "timeline/script.h"
#include "timeline/views.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr int panelScene = 9, pagesScene = 2, panelMesh = 28;

struct Box {
    double x0, y0, x1, y1;  // window pixels, y up
    bool valid;             // every corner in front of the eye
};

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

Box intersect(const Box& a, const Box& b) {
    return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1), a.valid};
}

bool empty(const Box& a) { return a.x0 >= a.x1 || a.y0 >= a.y1; }

// The window box of an (x0, y0)-(x1, y1) rectangle at z = 0 under the current
// projection and model-view matrices.
Box projectRect(float x0, float y0, float x1, float y1) {
    GLfloat m[16], p[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    Box box{1e30, 1e30, -1e30, -1e30, true};
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (const auto& c : corners) {
        double eye[4], clip[4];
        for (int r = 0; r < 4; r++) eye[r] = m[r] * c[0] + m[4 + r] * c[1] + m[12 + r];
        for (int r = 0; r < 4; r++)
            clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
        if (clip[3] <= 0) {
            box.valid = false;
            continue;
        }
        const double x = viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2];
        const double y = viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3];
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

// The scene's scissor in window pixels (y up).
Box scissorOf(int scene) {
    ScissorBox s{};
    if (!scissorBox(sceneView(scene).clipRect, width, height, &s)) return Box{0, 0, 0, 0, true};
    return Box{double(s.x), double(s.y), double(s.x + s.width), double(s.y + s.height), true};
}

struct GlyphSeen {
    int page, index;
    char character;
    float pageTime;
    Box box;        // cut by the pages' scissor
    bool holding;   // its flight is over: in place, wholly opaque
    bool inWindow;  // within half a pixel of the window's edges
};

// What the stand-ins saw in the frame being drawn.
struct FrameRecord {
    std::vector<GlyphSeen> glyphs;
    bool panelSeen = false;
    Box panel{};
} frame;

Behaviour pagesBehaviour = nullptr, panelBehaviour = nullptr;

// Walks the pages as the drawing does and projects each drawn glyph's box.
void recordPages(SceneObject* object, uint32_t argument, float t) {
    const Box scissor = scissorOf(pagesScene);
    for (int p = 0; p < textPageCount; p++) {
        const TextPage& page = textPages[p];
        if (!textPageShown(page, t)) continue;
        const float pageTime = t - textPageStart(page);
        PageWalk walk = startPageWalk(textPageText(page), page.lineWidth, pageTime, 100.0f * page.revealSpan,
                                      page.flyTime, 100.0f * page.holdTime, page.mode);
        PlacedGlyph g;
        for (float start = walk.glyphStart; nextPageGlyph(walk, g); start = walk.glyphStart) {
            if (!g.drawn) continue;
            const float since = pageTime - start;
            const bool holding = page.flyTime <= since && since <= 100.0f * page.holdTime;
            const GlyphPose& q = g.pose;
            glPushMatrix();
            glTranslatef(q.posX - page.offsetX / 16.0f, q.posY - page.offsetY / 16.0f, q.posZ - page.offsetZ / 16.0f);
            glScalef(q.scaleX, q.scaleY, 1.0f);
            glRotatef(q.turnZ, 0.0f, 0.0f, 1.0f);
            glRotatef(q.turnX, 1.0f, 0.0f, 0.0f);
            const float* b = glyphBox(g.glyph);
            const Box box = projectRect(b[0], b[1], b[2], b[3]);
            glPopMatrix();
            const bool inWindow =
                box.valid && box.x0 > -0.5 && box.y0 > -0.5 && box.x1 < width + 0.5 && box.y1 < height + 0.5;
            frame.glyphs.push_back(GlyphSeen{p, g.index, static_cast<char>(g.character), pageTime,
                                             intersect(box, scissor), holding, inWindow});
        }
    }
    pagesBehaviour(object, argument, t);
}

// Runs the panel's own behaviour, then places the object as the drawing does.
void recordPanel(SceneObject* object, uint32_t argument, float t) {
    panelBehaviour(object, argument, t);
    glPushMatrix();
    glTranslatef(object->position[0], object->position[1], object->position[2]);
    glRotatef(object->rotation[0], 0.0f, -1.0f, 0.0f);
    glRotatef(object->rotation[1], -1.0f, 0.0f, 0.0f);
    glRotatef(object->rotation[2], 0.0f, 0.0f, 1.0f);
    glScalef(object->scale[0], object->scale[1], object->scale[2]);
    const Mesh& mesh = storeMesh(panelMesh);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < mesh.indexCount; i++) {
        const Vertex& v = meshVertices(panelMesh)[mesh.indices[i] - mesh.firstVertex];
        x0 = std::min(x0, v.position[0]);
        x1 = std::max(x1, v.position[0]);
        y0 = std::min(y0, v.position[1]);
        y1 = std::max(y1, v.position[1]);
    }
    const Box box = projectRect(x0, y0, x1, y1);
    glPopMatrix();
    frame.panelSeen = true;
    frame.panel = intersect(intersect(box, scissorOf(panelScene)), Box{0, 0, width, height, true});
}

// Puts the stand-in in place of the one object of the scene that runs routine.
Behaviour replaceBehaviour(int scene, Behaviour routine, Behaviour standIn) {
    SceneInstances& objects = sceneObjects(scene);
    for (int k = 0; k < objects.count; k++) {
        if (objects.objects[k].behaviour == routine) {
            objects.objects[k].behaviour = standIn;
            return routine;
        }
    }
    return nullptr;
}

bool trackDraws(int scene, float t) {
    for (int k = 0; k < productionScript.trackCount; k++) {
        const TrackPlan plan = planTrack(productionScript.tracks[k], *productionScript.transitionCurve, t);
        for (int d = 0; d < plan.drawCount; d++) {
            if (plan.draws[d].scene == scene) return true;
        }
    }
    return false;
}

class PagePanelClearance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(width, height));
        resizeViewport(width, height);
        buildContent(ContentOptions{});
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
};

}  // namespace

TEST_F(PagePanelClearance, NoGlyphMeetsTheDatePanelOrLeavesTheWindow) {
    pagesBehaviour = replaceBehaviour(pagesScene, TextPages, recordPages);
    panelBehaviour = replaceBehaviour(panelScene, SlidingPanel, recordPanel);
    ASSERT_NE(pagesBehaviour, nullptr);
    ASSERT_NE(panelBehaviour, nullptr);

    // Drawn in feedback mode: every matrix and behaviour as in the real frame,
    // nothing rasterised.
    std::vector<GLfloat> feedback(1 << 16);
    int framesWithBoth = 0, failures = 0;
    const int frames = static_cast<int>(productionEnd() * 60.0f / 100.0f);
    for (int n = 0; n <= frames; n++) {
        const float t = static_cast<float>(n * 100 / 60);  // the capture's frame times, in hundredths
        if (!trackDraws(pagesScene, t) || !trackDraws(panelScene, t)) continue;
        frame = FrameRecord{};
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        drawTracks(productionScript, t);
        glRenderMode(GL_RENDER);
        if (!frame.panelSeen || frame.glyphs.empty() || empty(frame.panel)) continue;
        framesWithBoth++;
        for (const GlyphSeen& g : frame.glyphs) {
            const bool meets = !empty(g.box) && overlaps(g.box, frame.panel);
            const bool leaves = g.holding && !g.inWindow;
            if ((meets || leaves) && failures++ < 20) {
                ADD_FAILURE() << "t=" << t << " page " << g.page << " glyph " << g.index << " '" << g.character
                              << "' (page time " << g.pageTime << ") box " << g.box.x0 << "," << g.box.y0 << " - "
                              << g.box.x1 << "," << g.box.y1 << (meets ? " meets the panel " : " leaves the window ")
                              << frame.panel.x0 << "," << frame.panel.y0 << " - " << frame.panel.x1 << ","
                              << frame.panel.y1;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "glyph placements in the way";
    // The pages and the panel do share the screen: the check saw them together.
    EXPECT_GT(framesWithBoth, 60);

    replaceBehaviour(pagesScene, recordPages, pagesBehaviour);
    replaceBehaviour(panelScene, recordPanel, panelBehaviour);
}
