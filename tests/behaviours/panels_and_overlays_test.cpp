// View-anchored panels and overlays: flash alphas, anchored poses for any camera
// and zoom, the split halves, the scrolling panel's texture matrix, the alpha wave.
#include "behaviours/catalogue.h"
#include "behaviours/panels_and_overlays.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "tests/behaviours/fresh_object.h"
#include "tests/behaviours/started_content.h"
#include "timeline/views.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct FlashCase {
    const char* curveName;
    const Curve* curve;
    float t;
    int alpha;
};

// Key times are a quarter of the scene time; the flash repeats every 128 hundredths.
TEST(FlashAlpha, FollowsTheCurveWrappedAndClamped) {
    const FlashCase cases[] = {
        // clang-format off
        {"flash", &flashCurve, 0, 255},        // 272/256: above 1, clamped
        {"flash", &flashCurve, 128, 255},      // one period later
        {"flash", &flashCurve, 256, 255},
        {"flash", &flashCurve, 16, 95},        // key 4: 96/256 x 255 = 95.6
        {"flash", &flashCurve, 32, 127},       // key 8: 127.5
        {"flash", &flashCurve, 64, 0},         // key 16: dark
        {"flash", &flashCurve, 96, 0},         // key 24: the cubic dips to -10.7/256, clamped
        {"flash", &flashCurve, 127, 0},
        {"flash", &flashCurve, -32, 191},      // key -8 (negative times run the keys before 0): 191.25
        {"hold", &flashHoldCurve, 0, 255},
        {"hold", &flashHoldCurve, 200, 255},   // the segment stays at or above 272/256
        {"hold", &flashHoldCurve, 511, 255},
        {"hold", &flashHoldCurve, -32, 191},
        {"hold", &flashHoldCurve, -64, 0},     // key -16
        // clang-format on
    };
    for (const FlashCase& c : cases) {
        EXPECT_EQ(flashAlpha(*c.curve, c.t), c.alpha) << c.curveName << " at t=" << c.t;
    }
    // The clamps matter: the raw values leave 0..1 on both sides.
    EXPECT_GT(evaluateCurve(flashCurve, 0), 1.0f);
    EXPECT_LT(evaluateCurve(flashCurve, 96), 0.0f);
}

TEST(AlphaWave, TruncatesTowardZeroAroundSixty) {
    struct Case {
        float y, t;
        int alpha;
    };
    const Case cases[] = {
        {0.1f, 0, 76},    // 55 sin 0.3 = 16.25
        {-0.1f, 0, 44},   // -16.25 truncates to -16, not -17
        {0.5f, 0, 114},   // 55 sin 1.5 = 54.86
        {0.0f, 20, 106},  // 55 sin 1.0 = 46.28
        {0.2f, -20, 39},  // 55 sin -0.4 = -21.42
    };
    for (const Case& c : cases) EXPECT_EQ(alphaWave(c.y, c.t), c.alpha) << "y=" << c.y << " t=" << c.t;
}

TEST(PanelPairSlide, SumsBothCurvesAndOffsetsMesh32) {
    EXPECT_FLOAT_EQ(panelPairSlide(28, 0), 2.0f);
    EXPECT_FLOAT_EQ(panelPairSlide(32, 0), 3.5f);
    // t = 110: the slide holds its first key (2.0) and the wobble, read at 16 t,
    // sits on its key 78 (-28/256).
    EXPECT_FLOAT_EQ(panelPairSlide(28, 110), 1.890625f);
}

// A projection as the scene's view set-up makes it (full window), then a camera.
void setCamera(float zoom, int camera) {
    static View view{};
    view.frameRect = Rect{0, 0, 1, 1};
    setProjection(&view, 0.1f, 10000.0f, zoom);
    if (camera == 1) {
        glRotatef(35.0f, 0.3f, 1.0f, 0.2f);
        glTranslatef(4.0f, -2.0f, 7.0f);
    }
}

std::array<float, 16> modelview() {
    std::array<float, 16> m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// Where the object-space point lands in normalised device coordinates, through the
// current projection and model-view (the renderer's own object transform included).
std::array<float, 2> deviceXY(const SceneObject& object, float x, float y) {
    glTranslatef(object.position[0], object.position[1], object.position[2]);
    glRotatef(object.rotation[2], 0.0f, 0.0f, 1.0f);
    float m[16], p[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    const float v[4] = {x, y, 0, 1};
    float e[4] = {}, c[4] = {};
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 4; k++) e[r] += m[k * 4 + r] * v[k];
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 4; k++) c[r] += p[k * 4 + r] * e[k];
    return {c[0] / c[3], c[1] / c[3]};
}

class AnchoredPanels : public StartedContent {};

struct AnchorCase {
    const char* name;
    Behaviour behaviour;
    uint16_t mesh;
    float phase, t;
    float xScale, yScale, x, y, z;  // the anchored matrix at zoom 2: diagonal and translation column
    bool sameOnScreenAtAnyZoom;     // the flashes move closer as the zoom grows
};

const AnchorCase anchorCases[] = {
    {"FlashOverlay", FlashOverlay, 17, 0, 0, 32, 32, 0, 0, -16, false},
    {"FlashOverlayHold", FlashOverlayHold, 13, 0, 0, 32, 32, 0, 0, -16, false},
    {"SplitPanel", SplitPanel, 19, 0, 0, 0.5f, 0.5f, 0, 0, -0.49f, true},
    {"ScrollingPanel", ScrollingPanel, 26, 0, 0, 0.5f, 0.5f, 0, 0, -0.6f, true},
    {"BackdropPanel", BackdropPanel, 18, 0, 0, 275, 275, 0, 0, -247.5f, true},
    // slideCurve at rest (2.0): x = -1.6, y = 0.7, both halved by the scale.
    {"SlidingPanel", SlidingPanel, 28, 0, 0, 0.5f, 0.5f, -0.8f, 0.35f, -0.9f, true},
    // Key time 100 holds 270/256: x = -0.84375.
    {"SlidingPanel", SlidingPanel, 28, 0, 400, 0.5f, 0.5f, -0.421875f, 0.35f, -0.9f, true},
    {"SlidingPanelPair", SlidingPanelPair, 28, 0, 0, 0.5f, 0.5f, -0.8f, 0, -0.9f, true},
    {"SlidingPanelPair", SlidingPanelPair, 32, 0, 0, 0.5f, 0.5f, -1.4f, 0, -0.9f, true},
    {"SlidingPanelPair", SlidingPanelPair, 28, 0, 110, 0.5f, 0.5f, -0.75625f, 0, -0.9f, true},
    // c = 0.06 + 1/2.
    {"AlphaWavePanel", AlphaWavePanel, 31, 1, 0, 0.7f, 0.56f, 0, 0, -0.5f, false},
    {"AlphaWavePanel", AlphaWavePanel, 31, 0, 0, 0.625f, 0.5f, 0, 0, -0.5f, true},
};

TEST_F(AnchoredPanels, ReplaceEitherCameraByTheSameAnchoredMatrix) {
    for (const AnchorCase& c : anchorCases) {
        const float expected[16] = {c.xScale, 0, 0, 0, 0, c.yScale, 0, 0, 0, 0, 1, 0, c.x, c.y, c.z, 1};
        for (int camera = 0; camera < 2; camera++) {
            setCamera(2.0f, camera);
            SceneObject object = freshObjectOfMesh(c.mesh);
            object.phase = c.phase;
            c.behaviour(&object, 0, c.t);
            const std::array<float, 16> m = modelview();
            for (int i = 0; i < 16; i++)
                EXPECT_NEAR(m[i], expected[i], 1e-5f * (1 + std::fabs(expected[i])))
                    << c.name << " t=" << c.t << " camera " << camera << " element " << i;
        }
    }
}

TEST_F(AnchoredPanels, KeepTheirPlaceOnScreenWhenTheCameraZooms) {
    for (const AnchorCase& c : anchorCases) {
        if (!c.sameOnScreenAtAnyZoom) continue;
        std::array<float, 2> seen[2];
        const float zooms[2] = {1.0f, 3.0f};
        for (int z = 0; z < 2; z++) {
            setCamera(zooms[z], z);
            SceneObject object = freshObjectOfMesh(c.mesh);
            object.phase = c.phase;
            c.behaviour(&object, 0, c.t);
            seen[z] = deviceXY(object, 0.3f, -0.2f);
        }
        EXPECT_NEAR(seen[0][0], seen[1][0], 1e-5f) << c.name << " t=" << c.t;
        EXPECT_NEAR(seen[0][1], seen[1][1], 1e-5f) << c.name << " t=" << c.t;
    }
}

TEST_F(AnchoredPanels, FlashWritesItsAlphaIntoTheColour) {
    setCamera(1.0f, 0);
    SceneObject object = freshObjectOfMesh(17);
    FlashOverlay(&object, 0, 64);
    EXPECT_EQ(object.colour[3], 0);
    FlashOverlay(&object, 0, 16);
    EXPECT_EQ(object.colour[3], 95);
    const uint8_t rgb[3] = {255, 255, 255};
    EXPECT_EQ(std::memcmp(object.colour, rgb, 3), 0);
}

TEST_F(AnchoredPanels, SplitPanelHalvesByIndexInGroup) {
    struct Case {
        uint16_t index;
        float y, turn;
    };
    const Case cases[] = {{0, 0.44f, 180}, {1, -0.44f, 0}, {2, 0.44f, 180}, {3, -0.44f, 0}};
    for (const Case& c : cases) {
        setCamera(1.0f, 1);
        SceneObject object = freshObjectOfMesh(19);
        object.indexInGroup = c.index;
        object.position[2] = 5.0f;  // left over from elsewhere: the panel puts itself at 0
        object.rotation[2] = 45.0f;
        SplitPanel(&object, 0, 0);
        EXPECT_FLOAT_EQ(object.position[0], 0.0f) << c.index;
        EXPECT_FLOAT_EQ(object.position[1], c.y) << c.index;
        EXPECT_FLOAT_EQ(object.position[2], 0.0f) << c.index;
        EXPECT_FLOAT_EQ(object.rotation[2], c.turn) << c.index;
        EXPECT_EQ(object.colour[3], 128) << c.index;
    }
}

TEST_F(AnchoredPanels, ScrollingPanelLeavesTheIdentityTextureMatrix) {
    setCamera(1.0f, 1);
    GLint depthBefore = 0, textureDepthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &textureDepthBefore);
    SceneObject object = freshObjectOfMesh(26);
    ScrollingPanel(&object, 0, 1000);
    GLint mode = 0, depth = 0, textureDepth = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &textureDepth);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(depth, depthBefore);
    EXPECT_EQ(textureDepth, textureDepthBefore);
    float texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(texture[i], identity[i]) << "element " << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AnchoredPanels, AlphaWaveRewritesOnlyItsMeshsAlphas) {
    setCamera(1.0f, 0);
    const Mesh& mesh = geometryState.meshStore[31];
    ASSERT_GT(mesh.vertexCount, 0);
    Vertex* first = geometryState.vertexBuffer + mesh.firstVertex;
    Vertex* after = first + mesh.vertexCount;  // the next mesh's first slot
    const std::vector<Vertex> before(first, after + 1);
    SceneObject object = freshObjectOfMesh(31);
    AlphaWavePanel(&object, 0, 20);
    for (int k = 0; k < mesh.vertexCount; k++) {
        EXPECT_EQ(first[k].colour[3], alphaWave(first[k].position[1], 20)) << "slot " << k;
        EXPECT_GE(first[k].colour[3], 5);
        EXPECT_LE(first[k].colour[3], 115);
        EXPECT_EQ(std::memcmp(first[k].colour, before[k].colour, 3), 0) << "slot " << k;
    }
    EXPECT_EQ(std::memcmp(after, &before.back(), sizeof(Vertex)), 0);
}

}  // namespace
