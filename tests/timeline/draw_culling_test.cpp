// The scene draw's CPU tests on the real content and a real headless context: draws
// outside the view left out, and an opaque black backdrop drawn as a clear whose
// depth, owed, still hides what lies behind the backdrop.
#include "timeline/draw_culling.h"

#include "geometry/mesh_store.h"
#include "platform/headless/headless.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "timeline/scenes.h"
#include "timeline/state.h"
#include "timeline/views.h"

#include "tests/timeline/content_on_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int blackPanel = 13, whitePanel = 17, eggBox = 44;

class DrawCulling : public ContentOnGl {
protected:
    // The production's fixed state, a full-window scissor box and a frustum with the
    // near plane at 0.1.
    void SetUp() override {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glDepthFunc(GL_LEQUAL);
        glDisableClientState(GL_COLOR_ARRAY);
        glEnable(GL_SCISSOR_TEST);
        view(Rect{0, 0, 1, 1});
    }
    void TearDown() override { forgetBackdropDepth(); }
    static void view(const Rect& scissor) {
        resizeViewport(640, 480);
        ASSERT_TRUE(setScissor(scissor));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static void place(float x, float y, float z, float scale) {
        glLoadIdentity();
        glTranslatef(x, y, z);
        glScalef(scale, scale, 1.0f);
    }
    static void placeBackdrop(float scale) {  // as BackdropPanel anchors it at zoom 1
        glLoadIdentity();
        glScalef(scale, scale, 1.0f);
        glTranslatef(0.0f, 0.0f, -247.5f);
    }
    static SceneObject objectOf(int mesh) {
        SceneObject object{};
        object.mesh = static_cast<uint16_t>(mesh);
        object.flags = DrawList;
        for (uint8_t& c : object.colour) c = 255;
        return object;
    }
    static std::vector<uint8_t> picture() {
        std::vector<uint8_t> pixels(640 * 480 * 4);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static void clearGrey() {
        glDepthMask(GL_TRUE);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

// What a behaviour draws by itself tests depth when any mesh of its range does, not
// only the first: a range that starts at depth-always meshes and reaches one that
// tests depth must settle an owed backdrop.
TEST_F(DrawCulling, OwnDrawsTestDepthWhereAnyMeshOfTheirRangeDoes) {
    EXPECT_TRUE(ownDrawsTestDepth(drawsAnything));
    EXPECT_FALSE(ownDrawsTestDepth(OwnDraws{false, 0, 0}));
    int always = -1, testing = -1;
    for (int n = 0; n < storeMeshCount() && (always < 0 || testing < 0); n++) {
        if (!meshTestsDepth(n) && always < 0) always = n;
        if (meshTestsDepth(n) && always >= 0 && testing < 0) testing = n;
    }
    ASSERT_GE(always, 0);
    ASSERT_GT(testing, always);
    EXPECT_FALSE(ownDrawsTestDepth(OwnDraws{false, static_cast<uint16_t>(always), 1}));
    EXPECT_TRUE(
        ownDrawsTestDepth(OwnDraws{false, static_cast<uint16_t>(always), static_cast<uint16_t>(testing - always + 1)}));
}

TEST_F(DrawCulling, OnlyDrawsWhollyBeyondOneSideAreLeftOut) {
    struct Case {
        const char* what;
        Rect scissor;
        float x, y, z;
        uint16_t flags;
        bool outside;
    };
    const Rect whole = {0, 0, 1, 1}, leftHalf = {0, 0, 0.5f, 1};
    const Case cases[] = {
        {"in front", whole, 0, 0, -10, DrawList, false},
        {"far to the left", whole, -1000, 0, -10, DrawList, true},
        {"far above", whole, 0, 1000, -10, DrawList, true},
        {"behind the eye", whole, 0, 0, 10, DrawList, true},
        {"right of a left-half scissor box", leftHalf, 6, 0, -10, DrawList, true},
        {"across the scissor box's edge", leftHalf, 0, 0, -10, DrawList, false},
        {"from the arrays (may be rebuilt)", whole, -1000, 0, -10, DrawArrays, false},
    };
    for (const Case& c : cases) {
        view(c.scissor);
        place(c.x, c.y, c.z, 1.0f);
        EXPECT_EQ(meshOutsideView(c.flags, blackPanel), c.outside) << c.what;
    }
}

TEST_F(DrawCulling, OnlyAnOpaqueBlackPanelOverTheWholeAreaIsAClear) {
    struct Case {
        const char* what;
        int mesh;
        float scale;
        uint8_t alpha;
        bool covers;
    };
    const Case cases[] = {
        {"the backdrop", blackPanel, 550, 255, true},  {"too small", blackPanel, 0.5f, 255, false},
        {"not opaque", blackPanel, 550, 254, false},   {"white", whitePanel, 550, 255, false},
        {"turned away", blackPanel, -550, 255, false},
    };
    for (const Case& c : cases) {
        SceneObject object = objectOf(c.mesh);
        object.colour[3] = c.alpha;
        glLoadIdentity();
        glScalef(c.scale, 550.0f, 1.0f);
        glTranslatef(0.0f, 0.0f, -247.5f);
        EXPECT_EQ(coversViewOpaqueBlack(object), c.covers) << c.what;
    }
}

// The clear leaves the backdrop's pixels; an object behind the backdrop is hidden by
// the owed depth as by the backdrop's own, one in front needs none of it.
TEST_F(DrawCulling, TheClearAndItsOwedDepthGiveTheBackdropsPicture) {
    const SceneObject backdrop = objectOf(blackPanel);
    struct Case {
        const char* what;
        float z;
        bool reaches;
    };
    const Case cases[] = {{"in front", -5, false}, {"behind", -400, true}};
    for (const Case& c : cases) {
        const float scale = -c.z / 4;  // a few hundred pixels across at any depth
        clearGrey();
        placeBackdrop(550);
        glCallList(storeMesh(blackPanel).staticMesh);
        place(0, 0, c.z, scale);
        glCallList(storeMesh(eggBox).staticMesh);
        const std::vector<uint8_t> drawn = picture();

        clearGrey();
        placeBackdrop(550);
        ASSERT_TRUE(coversViewOpaqueBlack(backdrop));
        clearInPlaceOfBackdrop(backdrop);
        place(0, 0, c.z, scale);
        // The box of a display-list mesh is remembered, one drawn from the arrays taken afresh.
        EXPECT_EQ(mayReachBehindBackdrop(DrawArrays, eggBox), c.reaches) << c.what;
        EXPECT_EQ(mayReachBehindBackdrop(DrawList, eggBox), c.reaches) << c.what;
        if (mayReachBehindBackdrop(DrawList, eggBox)) settleBackdropDepth();
        glCallList(storeMesh(eggBox).staticMesh);
        EXPECT_TRUE(picture() == drawn) << c.what;
        forgetBackdropDepth();
    }
}

}  // namespace
