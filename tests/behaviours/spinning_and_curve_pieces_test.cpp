// Spinning and curve-driven objects: poses and colours at chosen times, worked by
// hand from the formulas and the curve keys; the texture matrix and the anchoring
// on a real GL context.
#include "behaviours/spinning_and_curve_pieces.h"

#include "fresh_object.h"
#include "platform/headless/headless.h"
#include "timeline/state.h"
#include "timeline/views.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// A current GL context with a recognisable texture matrix and a scene camera.
class SpinningOnGl : public ::testing::Test {
protected:
    // The context is opened once and shared by the tests of this suite, so matrix state carries
    // over from one to the next until SetUp overwrites it.
    static void SetUpTestSuite() { ASSERT_TRUE(headlessOpenGl()); }
    static void TearDownTestSuite() { headlessCloseGl(); }
    // Gives both matrices values that a behaviour could not leave by chance: a translation in the
    // texture matrix and a turned camera in the model-view. A replaced matrix can then be told
    // from an untouched or a multiplied one. Ends in model-view mode, which the mode checks rely
    // on.
    void SetUp() override {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(7.0f, 8.0f, 9.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    }
    // GL returns matrices column by column, so a translation sits in elements 12 to 14 of the
    // expected array. The query names its matrix and does not depend on the current matrix mode.
    static void expectMatrix(GLenum which, const float (&expected)[16], const char* what) {
        float m[16];
        glGetFloatv(which, m);
        for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], expected[i], 1e-6) << what << ", element " << i;
    }
    // Starting from 0, which is not GL_MODELVIEW, makes a query that writes nothing fail the
    // comparison.
    static GLint matrixMode() {
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        return mode;
    }
};

// The expected poses fit rot1 = t / 2 + 10 phase, rot2 = 0.4 t + 30 phase and scale = 1 + phase /
// 2. With phase 0.25 and t 400 that is 200 + 2.5 = 202.5, 160 + 7.5 = 167.5 and 1.125.
struct SpinCase {
    const char* what;
    uint32_t argument;
    float phase, t;
    float rot1, rot2, scale;
    uint8_t red, alpha;  // green and blue stay as set (40, 50)
    float texture[16];   // the texture matrix afterwards
};

// The translation (7, 8, 9) from SetUp, column-major; the two must change together.
constexpr float untouchedTexture[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};

TEST_F(SpinningOnGl, PhasedSpinTurnsScalesAndWithAnArgumentTintsAndDrifts) {
    const SpinCase cases[] = {
        {"argument 0, phase 0.5, t 100",
         0,
         0.5f,
         100.0f,
         55.0f,
         55.0f,
         1.25f,
         20,
         30,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}},
        {"argument 0, phase 0, t -40",
         0,
         0.0f,
         -40.0f,
         -20.0f,
         -16.0f,
         1.0f,
         20,
         30,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}},
        // Drift ((phase - 0.5) t 0.005, phase t 0.0058): (0.5, 1.16) replaces the old matrix.
        {"argument 1, phase 1, t 200",
         1,
         1.0f,
         200.0f,
         110.0f,
         110.0f,
         1.5f,
         32,
         255,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 1.16f, 0, 1}},
        {"argument 1, phase 0.25, t 400",
         1,
         0.25f,
         400.0f,
         202.5f,
         167.5f,
         1.125f,
         32,
         255,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0.58f, 0, 1}},
    };
    for (const SpinCase& c : cases) {
        // The fixture runs SetUp once per test, but a row with argument 1 overwrites the texture
        // matrix, so each row needs the starting matrices put back.
        SetUp();
        SceneObject o = freshObject(0, c.phase);
        // Four different values, so that a write to the wrong channel shows; argument 1 is
        // expected to change red to 32 and alpha to 255.
        o.colour[0] = 20;
        o.colour[1] = 40;
        o.colour[2] = 50;
        o.colour[3] = 30;
        PhasedSpin(&o, c.argument, c.t);
        EXPECT_FLOAT_EQ(o.rotation[0], 0.0f) << c.what;
        EXPECT_FLOAT_EQ(o.rotation[1], c.rot1) << c.what;
        EXPECT_FLOAT_EQ(o.rotation[2], c.rot2) << c.what;
        for (float s : o.scale) EXPECT_FLOAT_EQ(s, c.scale) << c.what;
        EXPECT_EQ(o.colour[0], c.red) << c.what;
        EXPECT_EQ(o.colour[1], 40) << c.what;
        EXPECT_EQ(o.colour[2], 50) << c.what;
        EXPECT_EQ(o.colour[3], c.alpha) << c.what;
        expectMatrix(GL_TEXTURE_MATRIX, c.texture, c.what);
        // The texture matrix is changed through GL's current mode; left in texture mode, later
        // camera transforms would land in the wrong matrix.
        EXPECT_EQ(matrixMode(), GL_MODELVIEW) << c.what;
    }
}

struct PieceCase {
    const char* what;
    uint16_t mesh;
    float t;
    float x, z, rot0, rot2;
    uint8_t alpha;
};

// Fields a piece does not move keep what was there: x 5, z 6, rotation 99 and -99,
// alpha 77.
TEST(CurvePiece, EachPairFollowsItsCurves) {
    // Key time tau is t / 4, and the positions are key values over 256: 80 / 256 = 0.3125. The
    // wrap rows add whole periods: t 2720 gives tau 680 = 590 + 90, and t 6720 gives 1680 = 1590 +
    // 90, so both must match their row at key 90.
    const PieceCase cases[] = {
        {"mesh 20 before the first x key holds 250/256 and 30/256", 20, 0.0f, 0.9765625f, 0.1171875f, 0.0f, -99.0f, 77},
        {"mesh 20 between keys (tau 100)", 20, 400.0f, -0.1761628f, 0.0786936f, 0.0f, -99.0f, 77},
        {"mesh 20 wraps after 500 key units", 20, 2000.0f, 0.9765625f, 0.1171875f, 0.0f, -99.0f, 77},
        {"mesh 21 moves like 20 and pulses: full at t 0", 21, 0.0f, 0.9765625f, 0.1171875f, 0.0f, -99.0f, 255},
        {"mesh 22 on key 115: x 115/256, turned back to 0", 22, 460.0f, 0.44921875f, 0.0f, 0.0f, 0.0f, 77},
        // trunc((0.2 cos 28.8 + 0.8) x 255) = trunc(159.88)
        {"mesh 23 on key 90: half turned, pulse 159", 23, 360.0f, -0.25f, 0.3125f, 90.0f, 90.0f, 159},
        {"mesh 22 one period (590 key units) after key 90", 22, 2720.0f, -0.25f, 0.3125f, 90.0f, 90.0f, 77},
        {"mesh 24 on key 90: a whole turn ahead, x untouched", 24, 360.0f, 5.0f, 0.3125f, 99.0f, 180.0f, 77},
        {"mesh 24 one period (1590 key units) after key 90", 24, 6720.0f, 5.0f, 0.3125f, 99.0f, 180.0f, 77},
        {"mesh 25 before its keys, full alpha", 25, 0.0f, 5.0f, 0.3125f, 99.0f, 180.0f, 255},
        {"mesh 19 is not a piece", 19, 360.0f, 5.0f, 6.0f, 99.0f, -99.0f, 77},
    };
    for (const PieceCase& c : cases) {
        // The mesh number selects the curves, so it has to be set before the call.
        SceneObject o = freshObjectOfMesh(c.mesh);
        o.position[0] = 5.0f;
        o.position[1] = 4.0f;
        o.position[2] = 6.0f;
        o.rotation[0] = 99.0f;
        o.rotation[1] = 3.0f;
        o.rotation[2] = -99.0f;
        o.colour[3] = 77;
        CurvePiece(&o, 0, c.t);
        EXPECT_NEAR(o.position[0], c.x, 1e-6) << c.what;
        // Compared exactly, since no listed mesh moves y; the same goes for rotation[1] below.
        EXPECT_EQ(o.position[1], 4.0f) << c.what;
        EXPECT_NEAR(o.position[2], c.z, 1e-6) << c.what;
        EXPECT_NEAR(o.rotation[0], c.rot0, 1e-4) << c.what;
        EXPECT_EQ(o.rotation[1], 3.0f) << c.what;
        EXPECT_NEAR(o.rotation[2], c.rot2, 1e-4) << c.what;
        EXPECT_EQ(o.colour[3], c.alpha) << c.what;
        EXPECT_EQ(o.colour[0], 255) << c.what;
    }
}

// Argument 1 replays the assembly 1448 hundredths later, in front of the viewer:
// the scene camera is replaced by scale (1/zoom, 1/zoom, 1) and a step of 0.4 away.
TEST_F(SpinningOnGl, AnchoredCurvePieceIsTheUnanchoredOne1448Later) {
    // The zoom is global state that other tests in the process can see, so it is put back at the
    // end. The checks in between are EXPECTs, which do not return early; a failing ASSERT would
    // skip the restore.
    const float savedZoom = timelineState.viewZoom;
    // Any zoom other than 1 makes the 1 / zoom scale visible in the matrix, here 0.5.
    timelineState.viewZoom = 2.0f;
    struct Case {
        float t;
        // One turn value serves both rotation[0] and rotation[2], which agree for mesh 23 at these
        // times.
        float x, z, turn;
        uint8_t alpha;
    } const cases[] = {
        // clang-format off
        {1448.0f, -0.25f, 0.3125f, 90.0f, 255},         // = argument 0 at t 0
        {1448.0f + 360.0f, -0.25f, 0.3125f, 90.0f, 159},  // = argument 0 at t 360
        // clang-format on
    };
    for (const Case& c : cases) {
        // Brings back the turned camera, so the second row too must replace it and not merely find
        // the first row's anchored matrix.
        SetUp();
        SceneObject o = freshObjectOfMesh(23);
        CurvePiece(&o, 1, c.t);
        EXPECT_NEAR(o.position[0], c.x, 1e-6) << c.t;
        EXPECT_NEAR(o.position[2], c.z, 1e-6) << c.t;
        EXPECT_NEAR(o.rotation[0], c.turn, 1e-4) << c.t;
        EXPECT_NEAR(o.rotation[2], c.turn, 1e-4) << c.t;
        EXPECT_EQ(o.colour[3], c.alpha) << c.t;
        // Column-major: 1 / 2 on the x and y diagonal, z unscaled, and the step of -0.4 in element
        // 14.
        const float anchored[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, -0.4f, 1};
        expectMatrix(GL_MODELVIEW_MATRIX, anchored, "anchored model-view");
        expectMatrix(GL_TEXTURE_MATRIX, untouchedTexture, "texture matrix");
        EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    }
    timelineState.viewZoom = savedZoom;
}

// The positions lie on a circle of radius 0.5 at angle t / 100 radians: t 200 gives 0.5 cos 2 =
// -0.208 and 0.5 sin 2 = 0.455. The curve c is read at tau = t / 4 and wraps after 90 key units.
struct TumbleCase {
    float t;
    float x, z;              // position (y is 0.75)
    float rot0, rot1, rot2;  // 180 c(t), 90 c(t + 181), 90 c(t - 181)
};

// The readings at t = 200, 560 and 920 are one period (360 hundredths) apart and
// agree; only the slow circle moves on. tau 50 lies between keys 45 and 67; tau
// 95.25 wraps to 5.25 and tau 4.75 both on the straight first segment.
TEST(CurveTumble, CirclesWhileTheCurveReadingsWrapEvery360) {
    // At t 200 the shifted readings are (200 + 181) / 4 = 95.25, wrapped to 5.25, and (200 - 181)
    // / 4 = 4.75. On a straight segment through 0 the two turns keep the ratio 5.25 : 4.75, as
    // 5.369318 and 4.857955 do.
    const TumbleCase cases[] = {
        {200.0f, -0.2080734f, 0.4546487f, 41.217600f, 5.369318f, 4.857955f},
        {560.0f, 0.3877829f, -0.3156333f, 41.217600f, 5.369318f, 4.857955f},
        {920.0f, -0.4874218f, 0.1114450f, 41.217600f, 5.369318f, 4.857955f},
        {1000.0f, -0.4195358f, -0.2720106f, 84.868908f, 36.943469f, 34.101563f},
    };
    for (const TumbleCase& c : cases) {
        SceneObject o = freshObject();
        CurveTumble(&o, 0, c.t);
        EXPECT_NEAR(o.position[0], c.x, 1e-6) << c.t;
        EXPECT_FLOAT_EQ(o.position[1], 0.75f) << c.t;
        EXPECT_NEAR(o.position[2], c.z, 1e-6) << c.t;
        EXPECT_NEAR(o.rotation[0], c.rot0, 1e-4) << c.t;
        EXPECT_NEAR(o.rotation[1], c.rot1, 1e-4) << c.t;
        EXPECT_NEAR(o.rotation[2], c.rot2, 1e-4) << c.t;
    }
}

TEST(Swing, FixedPlaceAndHeadingNoddingOnASine) {
    // The nod fits 10 sin(t / 50) degrees: t 25 gives 10 sin 0.5 = 4.794, and the negative time
    // gives 10 sin(-1.5) = -9.975.
    const struct { float t, nod; } cases[] = {{0.0f, 0.0f}, {25.0f, 4.794255f}, {-75.0f, -9.974950f}};
    for (const auto& c : cases) {
        SceneObject o = freshObject();
        // Height is not part of the fixed place: the 0.3 set here must survive the call, while x
        // and z are expected at 1.8 and 2.5.
        o.position[1] = 0.3f;
        Swing(&o, 0, c.t);
        EXPECT_FLOAT_EQ(o.position[0], 1.8f) << c.t;
        EXPECT_FLOAT_EQ(o.position[1], 0.3f) << c.t;
        EXPECT_FLOAT_EQ(o.position[2], 2.5f) << c.t;
        EXPECT_FLOAT_EQ(o.rotation[0], -16.0f) << c.t;
        EXPECT_NEAR(o.rotation[1], c.nod, 1e-5) << c.t;
        EXPECT_FLOAT_EQ(o.rotation[2], 0.0f) << c.t;
    }
}

}  // namespace
