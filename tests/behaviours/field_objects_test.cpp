// Field objects: the descriptor rows, the fade-in alpha, the grey wave, and the
// rebuild of store mesh 36 (row 3 as the script uses it), also during an outgoing
// scene, when nothing may change.
#include "behaviours/field_objects.h"
#include "geometry/state.h"
#include "textures/state.h"
#include "timeline/state.h"

#include "behaviours/catalogue.h"
#include "geometry/mesh_store.h"
#include "geometry/polygonizer.h"
#include "tests/behaviours/fresh_object.h"
#include "tests/behaviours/started_content.h"
#include "textures/material.h"
#include "timeline/tracks.h"

#include <cmath>
#include <cstring>

namespace {

// Alpha for row 3 climbs by about 0.7044 per unit of time, less 511, and is cut to 0..255. The
// pairs of cases sit on each side of an edge: 726 still gives 0 and 728 gives 1, while 1087 gives
// trunc(765.7) - 511 = 254 and 1088 is the first whole time to reach 255. The other rows ignore
// time.
TEST(FieldObjectAlpha, Row3FadesInOtherRowsStayOpaque) {
    struct Case {
        int row;
        float t;
        int alpha;
    };
    const Case cases[] = {
        // clang-format off
        {3, 0, 0},       {3, -100, 0},  // negative times stay dark
        {3, 726, 0},     // trunc(511.4) - 511
        {3, 728, 1},     // trunc(512.8) - 511
        {3, 800, 52},    // trunc(563.5) - 511
        {3, 1087, 254},  {3, 1088, 255}, {3, 2000, 255},
        {0, 0, 255},     {1, 800, 255},  {2, 2000, 255}, {4, 0, 255}, {4, 800, 255},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(fieldObjectAlpha(c.row, c.t), c.alpha) << "row " << c.row << " t=" << c.t;
}

// The expected greys follow 64 + trunc(92 (w + 1)) with w = sin(0.25 x + phase), so w = 0 gives
// 156 and the ends give 64 and 248.
TEST(FieldObjectGrey, WaveRunsFrom64To248) {
    struct Case {
        float x, phase;
        int grey;
    };
    // The top value 248 needs w to be exactly 1, because truncation drops anything less to 247.
    // The rounding error of a float 2 pi is enough to do that, so the phase cancels it.
    const float quarterTurnX = 6.2831855f;      // 2 pi as a float: 0.25 x lies 4.37e-8 above pi/2
    const float backToQuarter = 4.3711388e-8f;  // the phase that brings it back onto pi/2
    const Case cases[] = {
        // clang-format off
        {0, 0, 156},                            // w = 0
        {2, 0, 200},                            // sin 0.5 = 0.479: 64 + trunc(136.1)
        {0, -0.5f, 111},                        // 64 + trunc(47.9)
        {quarterTurnX, -backToQuarter, 248},    // w = 1 exactly: the top
        {-quarterTurnX, backToQuarter, 64},     // w = -1: the bottom
        {quarterTurnX, 0, 247},                 // w just below 1 truncates to one less
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldObjectGrey(c.x, c.phase), c.grey) << "x=" << c.x << " phase=" << c.phase;
    }
}

// The phase is 8 cos(t / 200): its peak is at time 0, and t = 200 puts the cosine at 1 radian.
TEST(FieldObjectPhase, SwingsBetweenMinusAndPlusEight) {
    EXPECT_FLOAT_EQ(fieldObjectPhase(0), 8.0f);
    EXPECT_NEAR(fieldObjectPhase(200), 4.3224185f, 1e-6f);  // 8 cos 1
}

// These tests rebuild mesh 36 in the shared store, so each runs its own update before it looks at
// the mesh.
class FieldObjectOnContent : public StartedContent {
protected:
    static SceneObject objectOnMesh36() { return freshObjectOfMesh(36); }
};

TEST_F(FieldObjectOnContent, Row3AtTimeZeroPolygonizesTheStillEggBoxMirrored) {
    SceneObject object = objectOnMesh36();
    updateFieldObject(&object, 3, 0);
    const FieldParameters p = fieldObjectParameters(3, 0);
    EXPECT_FLOAT_EQ(p.p1, 0.0f);
    EXPECT_FLOAT_EQ(p.p2, 0.0f);
    EXPECT_FLOAT_EQ(p.p3, 0.0f);
    EXPECT_FLOAT_EQ(fieldObjectScale(3), -32.0f);
    const Mesh& mesh = geometryState.meshStore[36];
    EXPECT_EQ(mesh.material, &textureState.textureTable[11]);
    // An empty mesh would pass the divisibility check and skip the index loop, so it has to fail
    // here.
    ASSERT_GT(mesh.indexCount, 0);
    EXPECT_EQ(mesh.indexCount % 3, 0);
    // Indices count from the start of the shared vertex buffer, not from the mesh's first vertex.
    // One outside this range would draw another mesh's vertices.
    for (int k = 0; k < mesh.indexCount; k++) {
        ASSERT_GE(static_cast<int>(mesh.indices[k]), mesh.firstVertex);
        ASSERT_LT(static_cast<int>(mesh.indices[k]), mesh.firstVertex + mesh.vertexCount);
    }
}

TEST_F(FieldObjectOnContent, ParametersMoveWithTime) {
    struct Case {
        int row;
        float t;
        float p[3];
        float scale;
        int slot;
    };
    const Case cases[] = {
        // clang-format off
        {0, 0, {2, 4, 0}, 2, 12},              // sin 0 x 2 + 2, cos 0 x 2 + 2
        {2, 0, {0, 1, 0.35f}, 1, 18},
        {2, 100, {0.47942553f, 0.87758257f, 0.64451484f}, 1, 18},  // (sin 0.5, cos 0.5), 0.35 sin 1 + 0.35 (0.35 a float)
        {4, 50, {0, 0, 0.11985638f}, -18, 12},  // 0.25 sin 0.5
        // clang-format on
    };
    for (const Case& c : cases) {
        SceneObject object = objectOnMesh36();
        updateFieldObject(&object, c.row, c.t);
        // The parameters are asked for again by row and time; only the material check below reads
        // what the update left in the store.
        const FieldParameters p = fieldObjectParameters(c.row, c.t);
        const float taken[3] = {p.p1, p.p2, p.p3};
        for (int k = 0; k < 3; k++) EXPECT_NEAR(taken[k], c.p[k], 1e-6f) << "row " << c.row << " p" << k + 1;
        EXPECT_EQ(p.q1, 0.0f);
        EXPECT_FLOAT_EQ(fieldObjectScale(c.row), c.scale) << "row " << c.row;
        EXPECT_EQ(geometryState.meshStore[36].material, &textureState.textureTable[c.slot]) << "row " << c.row;
    }
}

TEST_F(FieldObjectOnContent, RepaintsEverySlotGreyWithTheRowsAlpha) {
    struct Case {
        uint32_t row;
        float t;
        int alpha;
    };
    const Case cases[] = {{3, 0, 0}, {3, 800, 52}, {3, 2000, 255}, {4, 800, 255}};
    // A reference, so the checks after each rebuild read the mesh's current vertex range.
    const Mesh& mesh = geometryState.meshStore[36];
    for (const Case& c : cases) {
        // Paint the slots first, so that unused ones show whether they were repainted.
        for (int k = 0; k < mesh.vertexCount; k++)
            std::memset(geometryState.vertexBuffer[mesh.firstVertex + k].colour, 7, 4);
        SceneObject object = objectOnMesh36();
        AnimatedIsosurface(&object, c.row, c.t);
        int lowest = 255, highest = 0;
        for (int k = 0; k < mesh.vertexCount; k++) {
            const uint8_t* colour = geometryState.vertexBuffer[mesh.firstVertex + k].colour;
            ASSERT_EQ(colour[3], c.alpha) << "row " << c.row << " t=" << c.t << " slot " << k;
            ASSERT_TRUE(colour[0] == colour[1] && colour[1] == colour[2]) << "slot " << k;
            // The bounds start crossed over, so with no slots at all the span would be -255 and
            // the last check would fail.
            lowest = std::min<int>(lowest, colour[0]);
            highest = std::max<int>(highest, colour[0]);
        }
        EXPECT_GE(lowest, 64);
        EXPECT_LE(highest, 248);
        // The full wave covers 184 greys; a span above 100 rules out a mesh painted in one flat
        // shade.
        EXPECT_GT(highest - lowest, 100) << "the wave spans the mesh";
    }
}

TEST_F(FieldObjectOnContent, OutgoingSceneChangesNothing) {
    SceneObject object = objectOnMesh36();
    AnimatedIsosurface(&object, 3, 1000);
    // Slot 5 is neither row 3's 11 nor row 0's 12, so a material set by either run below would
    // show. The snapshot has to come after this line.
    geometryState.meshStore[36].material = &textureState.textureTable[5];
    const RebuildState before = RebuildState::of(36, *geometryState.fieldGrids[4]);
    // Time 1500 differs from the 1000 of the build, and row 3's alpha would go from 193 to 255, so
    // a repaint could not pass unnoticed.
    runInOutgoingScene(object, AnimatedIsosurface, 3, 1500);
    // The update is also run by itself, with row 0 fixed in the lambda, so it must hold back
    // without relying on AnimatedIsosurface to stop first.
    runInOutgoingScene(
        object, [](SceneObject* o, uint32_t, float t) { updateFieldObject(o, 0, t); }, 0, 1500);
    EXPECT_TRUE(RebuildState::of(36, *geometryState.fieldGrids[4]) == before);
}

}  // namespace
