// Fans, chains, tiles and sparks: poses and colours at chosen times (values worked
// by hand from the formulas and curve keys), the chain's spring, the sparks' launch
// sequence, and the fan's fifty draws read back through GL feedback.
#include "behaviours/fans_chains_tiles_sparks.h"
#include "behaviours/state.h"
#include "geometry/state.h"
#include "textures/state.h"

#include "fresh_object.h"
#include "geometry/mesh_store.h"
#include "platform/headless/headless.h"
#include "textures/random.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// ---- TileRipple ---------------------------------------------------------------

struct TileCase {
    const char* what;
    uint32_t width;
    uint16_t index;
    float t;
    float x, z;        // position (y is 0)
    float rot1, rot2;  // rotation[1], rotation[2]
};

TEST(TileRipple, PlacesAndTiltsEachTileOfTheGrid) {
    // d = cos(0.01 t) + u + sin(0.01 t) + v; angle = 15 sin(pi d); rows 0, 2, ... flip rotation[1].
    const TileCase cases[] = {
        // clang-format off
        {"tile 9 of 8 wide: column 1, row 1 (odd row)", 8, 9, 0.0f, -2.0625f, -2.0625f, -10.606602f, -10.606602f},
        {"tile 2: column 2, row 0 (even row negates rotation[1])", 8, 2, 0.0f, -1.375f, -2.75f, 10.606602f, -10.606602f},
        {"last tile at t = 50: d = 3.107", 8, 63, 50.0f, 2.0625f, 2.0625f, -4.948194f, -4.948194f},
        // clang-format on
    };
    for (const TileCase& c : cases) {
        SceneObject o = freshObject(c.index);
        o.position[1] = 7.0f;
        TileRipple(&o, c.width, c.t);
        EXPECT_FLOAT_EQ(o.position[0], c.x) << c.what;
        EXPECT_FLOAT_EQ(o.position[1], 0.0f) << c.what;
        EXPECT_FLOAT_EQ(o.position[2], c.z) << c.what;
        EXPECT_NEAR(o.rotation[1], c.rot1, 2e-5) << c.what;
        EXPECT_NEAR(o.rotation[2], c.rot2, 2e-5) << c.what;
        EXPECT_EQ(o.rotation[0], 0.0f) << c.what;
    }
}

TEST(TileRipple, ZeroWidthLeavesTheObjectAlone) {
    SceneObject o = freshObject(3);
    o.position[0] = 1.5f;
    TileRipple(&o, 0, 10.0f);
    EXPECT_EQ(o.position[0], 1.5f);
    EXPECT_EQ(o.rotation[2], 0.0f);
}

// ---- WavingSpoke ----------------------------------------------------------------

struct SpokeEndCase {
    const char* what;
    bool late;
    uint32_t argument;
    uint16_t index;
    float phase;
    float t;
    float x, y, z, scaleZ, rot0, wave;  // position, scale[2], rotation[0], rotation[1]
    uint8_t red, alpha;
};

// The ends of a chain follow spokeWaveCurve: the first at 100 theta + t, the last
// (phase 1.0) at 50 theta + 360 + t. Times chosen so the curve lands on a key or on
// its straight first segment.
TEST(WavingSpoke, EndsFollowTheWaveCurve) {
    const SpokeEndCase cases[] = {
        // clang-format off
        // theta 0, x = 0: key 0 = 12800 -> 50, wave 75, red 190 + trunc(63 sin 0.675) = 229.
        {"first, spoke 0, t 0", false, 0, 0, 0.0f, 0.0f, 0.75f, 0.0f, 0.0f, 1.0f, 0.0f, 75.0f, 229, 255},
        // x = 200: key 50 = 5120 -> 20, wave 30; y = 0.75 sin 5.
        {"first, spoke 0, t 200", false, 0, 0, 0.0f, 200.0f, 0.75f, -0.719193f, 0.0f, 1.0f, 0.0f, 30.0f, 206, 255},
        // theta = 1.0471667: x = 104.71667 + 95.28333 = 200, the same key.
        {"first, spoke 1 at 60 degrees", false, 1, 0, 0.0f, 95.28333f, 0.375020f, 0.516424f, 0.649507f, 1.0f, 60.0f, 30.0f, 206, 255},
        // x = 360 - 60 = 300: key 75 = 2560 -> 10, wave 15; r = 8.75, scale z 1.5, y = 0.75 sin(8 - 1.5).
        {"last, spoke 0, t -60", false, 0, 2, 1.0f, -60.0f, 8.75f, 0.161340f, 0.0f, 1.5f, 0.0f, 15.0f, 198, 255},
        // clang-format on
        // x = 52.358335 + 360 - 112.358335 = 300 again; r = 8.75 along 60 degrees.
        {"last, spoke 1 at 60 degrees", false, 1, 2, 1.0f, -112.358335f, 4.375234f, -0.665712f, 7.577587f, 1.5f, 60.0f,
         15.0f, 198, 255},
        // The late twin at t 212 is the spoke at t 200, half transparent.
        {"late first, spoke 0, t 212", true, 0, 0, 0.0f, 212.0f, 0.75f, -0.719193f, 0.0f, 1.0f, 0.0f, 30.0f, 206, 128},
    };
    for (const SpokeEndCase& c : cases) {
        // A three-object group, so that the ends have neighbours they must not follow.
        SceneObject group[3] = {freshObject(0, 0.0f), freshObject(1, 0.5f), freshObject(2, 1.0f)};
        group[1].rotation[1] = 999.0f;
        SceneObject& o = group[c.index];
        o.colour[1] = 17;
        (c.late ? WavingSpokeLate : WavingSpoke)(&o, c.argument, c.t);
        EXPECT_NEAR(o.position[0], c.x, 1e-5) << c.what;
        EXPECT_NEAR(o.position[1], c.y, 1e-5) << c.what;
        EXPECT_NEAR(o.position[2], c.z, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(o.scale[0], 1.0f) << c.what;
        EXPECT_FLOAT_EQ(o.scale[2], c.scaleZ) << c.what;
        EXPECT_NEAR(o.rotation[0], c.rot0, 1e-4) << c.what;
        EXPECT_NEAR(o.rotation[1], c.wave, 1e-3) << c.what;
        EXPECT_NEAR(o.state[4], c.wave, 1e-3) << c.what;
        EXPECT_EQ(o.colour[0], c.red) << c.what;
        EXPECT_EQ(o.colour[1], 17) << c.what;
        EXPECT_EQ(o.colour[3], c.alpha) << c.what;
    }
}

// The only object of a one-object group has index 0 and phase 0: it is the
// curve-driven first object and reads no neighbours (there are none).
TEST(WavingSpoke, OneObjectGroupIsCurveDriven) {
    SceneObject only = freshObject(0, 0.0f);
    WavingSpoke(&only, 0, 200.0f);
    EXPECT_NEAR(only.rotation[1], 30.0f, 1e-3);
}

// An inner segment: it publishes its old angle, then moves by its spring velocity
// (state[0] + (target - o) / 16) x 0.99 towards the mean of the previous segment's
// published angle and the next segment's current angle.
TEST(WavingSpoke, InnerSegmentStepsTowardsItsNeighboursMean) {
    SceneObject group[3] = {freshObject(0, 0.0f), freshObject(1, 0.5f), freshObject(2, 1.0f)};
    group[0].state[4] = 10.0f;       // previous: its angle before this frame
    group[0].rotation[1] = -500.0f;  // previous: its new angle, which must not be read
    group[2].rotation[1] = 30.0f;    // next: last frame's angle
    group[2].state[4] = 500.0f;      // next: last frame's published angle, not read either
    group[1].rotation[1] = 5.0f;
    WavingSpoke(&group[1], 0, 0.0f);
    // target 20: state[0] = (0 + 15/16) x 0.99 = 0.928125.
    EXPECT_FLOAT_EQ(group[1].state[4], 5.0f);
    EXPECT_FLOAT_EQ(group[1].state[0], 0.928125f);
    EXPECT_FLOAT_EQ(group[1].rotation[1], 5.928125f);
    EXPECT_EQ(group[1].colour[0], 193);  // 190 + trunc(63 sin(0.009 x 5.928125))
    // The spoke's own pose still follows phase 0.5: r = 4.75, scale z 1.25.
    EXPECT_FLOAT_EQ(group[1].position[0], 4.75f);
    EXPECT_FLOAT_EQ(group[1].scale[2], 1.25f);
}

TEST(WavingSpoke, ChainSegmentSettlesBetweenFixedNeighbours) {
    SceneObject group[3] = {freshObject(0, 0.0f), freshObject(1, 0.5f), freshObject(2, 1.0f)};
    group[0].state[4] = 10.0f;
    group[2].rotation[1] = 30.0f;
    for (int draw = 0; draw < 5000; draw++) WavingSpoke(&group[1], 0, 0.0f);
    EXPECT_NEAR(group[1].rotation[1], 20.0f, 1e-3);
    EXPECT_NEAR(group[1].state[0], 0.0f, 1e-4);
    EXPECT_EQ(group[1].colour[0], 201);  // 190 + trunc(63 sin 0.18)
}

// ---- AttractedSpark ---------------------------------------------------------------

class Sparks : public ::testing::Test {
protected:
    void SetUp() override {
        savedRandom = textureState.randomState;
        savedAngle = behaviourState.sparkOrbitAngle;
        textureState.randomState = 0;
        behaviourState.sparkOrbitAngle = 0.0f;
    }
    void TearDown() override {
        textureState.randomState = savedRandom;
        behaviourState.sparkOrbitAngle = savedAngle;
    }
    static SceneObject launched(float x, float y, float z) {
        SceneObject o = freshObject();
        o.started = 1;
        o.position[0] = x;
        o.position[1] = y;
        o.position[2] = z;
        return o;
    }
    uint32_t savedRandom = 0;
    float savedAngle = 0.0f;
};

struct SparkStepCase {
    const char* what;
    uint32_t argument;
    float t;
    float start[3];
    float velocity[3];  // state after the step
    float end[3];       // position after the step
    uint8_t green, blue;
};

// One draw of a launched spark: colour by distance, then 0.005 towards the centre.
TEST_F(Sparks, StepPullsTowardsTheCentreAndColoursByDistance) {
    const SparkStepCase cases[] = {
        // clang-format off
        {"half way out: g = trunc(127.5)", 0, 0.0f, {0.5f, 0, 0}, {-0.005f, 0, 0}, {0.495f, 0, 0}, 127, 63},
        {"diagonal, distance 0.5", 0, 0.0f, {0, 0.3f, -0.4f}, {0, -0.003f, 0.004f}, {0, 0.297f, -0.396f}, 127, 63},
        {"beyond 1.0: colour clamps to 0", 0, 0.0f, {0, 0, 2.0f}, {0, 0, -0.005f}, {0, 0, 1.995f}, 0, 0},
        {"circling centre at t 0 is (1, 0, 0)", 1, 0.0f, {0, 0, 0}, {0.005f, 0, 0}, {0.005f, 0, 0}, 0, 0},
        {"circling centre at t 157.075 is (0, 0, 1)", 3, 157.075f, {0, 0, 0.75f}, {0.0000009f, 0, 0.005f}, {0.0000009f, 0, 0.755f}, 191, 95},
        {"argument 2 keeps the fixed centre", 2, 157.075f, {0, 0, 0.75f}, {0, 0, -0.005f}, {0, 0, 0.745f}, 63, 31},
        // clang-format on
    };
    for (const SparkStepCase& c : cases) {
        SceneObject o = launched(c.start[0], c.start[1], c.start[2]);
        AttractedSpark(&o, c.argument, c.t);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(o.state[i], c.velocity[i], 1e-6) << c.what << " axis " << i;
            EXPECT_NEAR(o.position[i], c.end[i], 1e-6) << c.what << " axis " << i;
        }
        EXPECT_EQ(o.colour[0], 224) << c.what;
        EXPECT_EQ(o.colour[1], c.green) << c.what;
        EXPECT_EQ(o.colour[2], c.blue) << c.what;
        EXPECT_EQ(o.colour[3], 96) << c.what;
        EXPECT_EQ(textureState.randomState, 0u) << c.what << ": a launched spark draws no random numbers";
    }
}

TEST_F(Sparks, SparkOnTheCentreDoesNotDivideByZero) {
    SceneObject o = launched(0, 0, 0);
    AttractedSpark(&o, 0, 0.0f);
    // Distance sqrt(0.00001) = 0.0031623: g = trunc(0.9968377 x 255) = 254.
    EXPECT_EQ(o.colour[1], 254);
    EXPECT_EQ(o.colour[2], 127);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(o.state[i], 0.0f) << "axis " << i;
        EXPECT_EQ(o.position[i], 0.0f) << "axis " << i;
    }
}

// From generator state 0 the first launches draw (6641, 20785), (6929, -29180) and
// (18100, 17288): theta = first x 0.024542969, rho = (second AND 255) x 0.0031372549
// + 0.3. Each launch turns the plane by 1.57075 whichever spark launches.
TEST_F(Sparks, LaunchesContinueTheGeneratorAndTurnThePlane) {
    struct Launch {
        float position[3];
        float velocity[3];
        float angleAfter;
    };
    const Launch expected[] = {
        // rho 0.453725, theta 162.98985: c = 0.422532, s = -0.165328; plane at 0.
        {{0.422532f, 0.0f, -0.165328f}, {0.012400f, 0.031690f, 0.0000015f}, 1.57075f},
        // rho 0.312549, theta 170.05823: c = 0.286367, s = 0.125222; plane at 1.57075.
        {{0.286367f, 0.125222f, 0.0000058f}, {-0.009392f, 0.0000020f, -0.021478f}, 3.1415f},
        // rho 0.726667, theta 444.22772: c = -0.220041, s = -0.692551; plane at 3.1415.
        {{-0.220041f, -0.0000642f, 0.692551f}, {0.051941f, 0.016503f, 0.0000023f}, 4.71225f},
    };
    for (int n = 0; n < 3; n++) {
        SceneObject o = freshObject(static_cast<uint16_t>(n));
        launchSpark(&o);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(o.position[i], expected[n].position[i], 1e-6) << "launch " << n << " axis " << i;
            EXPECT_NEAR(o.state[i], expected[n].velocity[i], 1e-6) << "launch " << n << " axis " << i;
        }
        EXPECT_EQ(o.started, 1) << "launch " << n;
        EXPECT_NEAR(behaviourState.sparkOrbitAngle, expected[n].angleAfter, 1e-6) << "launch " << n;
    }
    EXPECT_EQ(textureState.randomState, 0x4388A376u);  // six draws from 0
}

// The first draw launches, offsets the launch by the centre, and then steps; later
// draws never launch again, also after the scene was off screen for a while.
TEST_F(Sparks, FirstDrawLaunchesAroundTheCentreOnce) {
    SceneObject o = freshObject();
    AttractedSpark(&o, 1, 0.0f);  // centre (1, 0, 0)
    EXPECT_EQ(o.started, 1);
    EXPECT_NEAR(behaviourState.sparkOrbitAngle, 1.57075f, 1e-6);
    // Launched at (1.422532, 0, -0.165328): d = (0.422532, 0, -0.165328), dist
    // 0.453725, k = 0.011020; the launch velocity (0.012400, ., 0.0000015) then
    // takes one pull.
    EXPECT_NEAR(o.state[0], 0.0077433f, 1e-6);
    EXPECT_NEAR(o.state[2], 0.0018234f, 1e-6);
    EXPECT_NEAR(o.position[0], 1.4302756f, 1e-6);
    EXPECT_EQ(o.colour[1], 139);  // trunc(0.546275 x 255)
    const uint32_t stateAfterLaunch = textureState.randomState;
    for (float t : {1.0f, 2.0f, 5000.0f}) AttractedSpark(&o, 1, t);
    EXPECT_EQ(textureState.randomState, stateAfterLaunch);
    EXPECT_NEAR(behaviourState.sparkOrbitAngle, 1.57075f, 1e-6);
}

// ---- BranchFan ----------------------------------------------------------------------

// Every display-list call is read back in feedback mode: the list emits a
// pass-through marker and a point at its origin, so each copy reports its place and
// its current colour. An orthographic box of +-1000 with a 2000-pixel viewport at
// -1000 makes window x and y equal to eye x and y.
class BranchFanDraws : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(headlessOpenGl());
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glPassThrough(1.0f);
        glBegin(GL_POINTS);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glEnd();
        glEndList();
        savedStore = geometryState.meshStore;
        savedCount = geometryState.meshStoreCount;
        for (Mesh& m : meshes) m = Mesh{};
        meshes[3].staticMesh = list;  // the other meshes' list 0 draws nothing
        geometryState.meshStore = meshes;
        geometryState.meshStoreCount = 4;
    }
    static void TearDownTestSuite() {
        geometryState.meshStore = savedStore;
        geometryState.meshStoreCount = savedCount;
        headlessCloseGl();
    }
    void SetUp() override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
        glViewport(-1000, -1000, 2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    struct Copy {
        float x, y;
        int red, green, blue, alpha;
    };
    // Runs BranchFan in feedback mode; returns the copies and the markers seen.
    static std::vector<Copy> drawFan(SceneObject* object, float t, int* markers) {
        std::vector<GLfloat> buffer(8192);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        BranchFan(object, 1, t);
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<Copy> copies;
        *markers = 0;
        for (GLint i = 0; i < used;) {
            const GLint token = static_cast<GLint>(buffer[i]);
            if (token == GL_PASS_THROUGH_TOKEN) {
                ++*markers;
                i += 2;
            } else if (token == GL_POINT_TOKEN) {
                const GLfloat* v = &buffer[i + 1];
                const auto byte = [](GLfloat c) { return static_cast<int>(std::lround(c * 255.0f)); };
                copies.push_back({v[0], v[1], byte(v[3]), byte(v[4]), byte(v[5]), byte(v[6])});
                i += 8;
            } else {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return copies;
    }

    static GLuint list;
    static Mesh meshes[4];
    static Mesh* savedStore;
    static int savedCount;
};
GLuint BranchFanDraws::list = 0;
Mesh BranchFanDraws::meshes[4];
Mesh* BranchFanDraws::savedStore = nullptr;
int BranchFanDraws::savedCount = 0;

TEST_F(BranchFanDraws, FiftyCopiesPlacedAndColouredAlongTenBranches) {
    SceneObject o = freshObject();
    o.mesh = 3;
    // The object's own pose and colour play no part in the fan.
    o.position[0] = 50.0f;
    o.rotation[2] = 45.0f;
    o.scale[1] = 3.0f;
    o.colour[0] = 9;
    const SceneObject before = o;
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    int markers = 0;
    const std::vector<Copy> copies = drawFan(&o, 0.0f, &markers);

    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "modelview element " << i;
    EXPECT_EQ(0, std::memcmp(&o, &before, sizeof o)) << "the object's fields are not written";

    EXPECT_EQ(markers, 50);
    ASSERT_EQ(copies.size(), 50u);
    // At t = 0 the fan sits at (4.6875, -2, 8) turned 90 degrees about z. Branch 0 has
    // scale 0.625 and no bend: its base is 0.5 x 0.625 up. Segment 1 follows 0.4 x
    // 0.94975 x 0.625 further along the branch, which points along -x.
    EXPECT_NEAR(copies[0].x, 4.6875f, 1e-4);
    EXPECT_NEAR(copies[0].y, -1.6875f, 1e-4);
    EXPECT_NEAR(copies[1].x, 4.450062f, 1e-4);
    EXPECT_NEAR(copies[1].y, -1.6875f, 1e-4);
    // Branch 1 grows from branch 0's base: scale 0.94975, bend 7.6533 degrees.
    EXPECT_NEAR(copies[5].x, 4.624255f, 1e-4);
    EXPECT_NEAR(copies[5].y, -1.216853f, 1e-4);
    EXPECT_NEAR(copies[49].x, 3.673254f, 1e-4);
    EXPECT_NEAR(copies[49].y, 1.454199f, 1e-4);
    // hue = 8 (i + j), saturation 64: hue 0 is (255, 191, 191); hue 104 (branch 9,
    // segment 4) is in sector 2 at 112: (191, 255, 219).
    EXPECT_EQ(copies[0].red, 255);
    EXPECT_EQ(copies[0].green, 191);
    EXPECT_EQ(copies[0].blue, 191);
    EXPECT_EQ(copies[0].alpha, 255);
    EXPECT_EQ(copies[49].red, 191);
    EXPECT_EQ(copies[49].green, 255);
    EXPECT_EQ(copies[49].blue, 219);
    EXPECT_EQ(copies[49].alpha, 255);
}

// hue0 = trunc(t / 4) toward zero, then AND 255: at t = -10 it is -2, hue 254 (sector
// 5 at 244): (255, 191, 193). Flooring would give 253.
TEST_F(BranchFanDraws, NegativeTimeHueTruncatesAndWraps) {
    SceneObject o = freshObject();
    o.mesh = 3;
    int markers = 0;
    const std::vector<Copy> copies = drawFan(&o, -10.0f, &markers);
    ASSERT_EQ(copies.size(), 50u);
    EXPECT_EQ(copies[0].red, 255);
    EXPECT_EQ(copies[0].green, 191);
    EXPECT_EQ(copies[0].blue, 193);
}

}  // namespace
