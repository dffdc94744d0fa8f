// The isosurface trail: the two field animations, the fading grid's fixed point,
// the material, and the outgoing scene that must leave mesh and grid alone.
#include "behaviours/catalogue.h"
#include "behaviours/iso_trail.h"
#include "geometry/field_functions.h"
#include "geometry/mesh_store.h"
#include "geometry/polygonizer.h"
#include "geometry/state.h"
#include "tests/behaviours/fresh_object.h"
#include "tests/behaviours/started_content.h"
#include "textures/material.h"
#include "textures/state.h"
#include "timeline/state.h"
#include "timeline/tracks.h"

#include <cmath>

namespace {

class IsoTrailOnContent : public StartedContent {
protected:
    static FieldGrid& grid() { return *geometryState.fieldGrids[isoTrailGrid]; }
    static int sampled() { return (grid().nx + 1) * (grid().ny + 1) * (grid().nz + 1); }
    static SceneObject trailObject() { return freshObjectOfMesh(36); }
};

TEST(IsoTrailAnimations, RowsPairTheMotionsWithTheirFading) {
    EXPECT_EQ(isoTrailAnimations[0].animate, TwinBlobMotion);
    EXPECT_FLOAT_EQ(isoTrailAnimations[0].fading, 0.97f);
    EXPECT_EQ(isoTrailAnimations[1].animate, SpinningRingMotion);
    EXPECT_FLOAT_EQ(isoTrailAnimations[1].fading, 0.9f);
}

// The centres at t = 100: A = 0.7 (sin 3.6, cos 4.0, sin 4.8), B = 0.7 (sin 3.4, cos 4.1, A.z).
TEST_F(IsoTrailOnContent, TwinBlobsSetBothCentres) {
    struct Case {
        float t;
        float p[3], q[3];
    };
    const Case cases[] = {
        {0, {0, 0.7f, 0}, {0, 0, 0}},
        {100, {-0.30976425f, -0.45755053f, -0.69731521f}, {0.13088541f, 0.05517372f, 0}},
    };
    FieldGrid* scratch = createFieldGrid(2, 2, 2);
    for (const Case& c : cases) {
        const FieldParameters f = TwinBlobMotion(*scratch, c.t);
        const float p[3] = {f.p1, f.p2, f.p3}, q[3] = {f.q1, f.q2, f.q3};
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(p[k], c.p[k], 1e-6f) << "t=" << c.t << " p" << k + 1;
            EXPECT_NEAR(q[k], c.q[k], 1e-6f) << "t=" << c.t << " q" << k + 1;
        }
    }
}

// At t = 100: q = (sin 1.1, cos 1.1), p = (sin 1.5, cos 1.5, 0.25 sin 6.2).
TEST_F(IsoTrailOnContent, SpinningRingTurns) {
    FieldGrid* scratch = createFieldGrid(2, 2, 2);
    const FieldParameters f = SpinningRingMotion(*scratch, 100);
    EXPECT_NEAR(f.q1, 0.89120737f, 1e-6f);
    EXPECT_NEAR(f.q2, 0.45359610f, 1e-6f);
    EXPECT_NEAR(f.p1, 0.99749499f, 1e-6f);
    EXPECT_NEAR(f.p2, 0.07073720f, 1e-6f);
    EXPECT_NEAR(f.p3, -0.02077240f, 1e-6f);
}

// With time held still every draw computes v := factor v + f, whose fixed point is
// f / (1 - factor): 33.3 f for row 0, 10 f for row 1.
TEST_F(IsoTrailOnContent, ConvergesToTheFieldOverOneMinusTheFading) {
    struct Case {
        uint32_t row;
        FieldFunction field;
        int draws;       // enough for factor^draws to vanish below float resolution
        float multiple;  // 1 / (1 - factor)
    };
    const Case cases[] = {{0, fieldTwinBlobs, 700, 33.3333f}, {1, fieldRing, 200, 10.0f}};
    const float t = 150;
    for (const Case& c : cases) {
        SceneObject object = trailObject();
        for (int n = 0; n < c.draws; n++) IsoTrail(&object, c.row, t);
        // The motion's parameters at t, as every draw took them.
        const FieldParameters parameters = isoTrailAnimations[c.row].animate(*createFieldGrid(2, 2, 2), t);
        const float step = 0.0625f;  // 2 / 32: exact, so the coordinates are i / 16 - 1
        int checked = 0;
        for (int s = 0; s < sampled(); s += 97) {
            const int i = s % 33, j = s / 33 % 33, k = s / (33 * 33);
            const float f = c.field(parameters, -1 + i * step, -1 + j * step, -1 + k * step);
            EXPECT_NEAR(grid().samples[s].value, c.multiple * f, 2e-4f * (1 + std::fabs(c.multiple * f)))
                << "row " << c.row << " sample " << s;
            checked += f > 0.01f;
        }
        EXPECT_GT(checked, 0) << "row " << c.row << ": the samples checked must include the shape";
        EXPECT_GT(geometryState.meshStore[36].indexCount, 0) << "row " << c.row;
    }
}

TEST_F(IsoTrailOnContent, SetsSlot18AsTheMeshMaterial) {
    geometryState.meshStore[36].material = &textureState.textureTable[3];
    SceneObject object = trailObject();
    IsoTrail(&object, 1, 0);
    EXPECT_EQ(geometryState.meshStore[36].material, &textureState.textureTable[18]);
}

TEST_F(IsoTrailOnContent, OutgoingSceneLeavesMeshAndGridUntouched) {
    SceneObject object = trailObject();
    IsoTrail(&object, 0, 40);  // a surface to keep
    geometryState.meshStore[36].material = &textureState.textureTable[3];
    const RebuildState before = RebuildState::of(36, grid());
    runInOutgoingScene(object, IsoTrail, 0, 90);
    runInOutgoingScene(object, IsoTrail, 1, 90);
    EXPECT_TRUE(RebuildState::of(36, grid()) == before);
}

}  // namespace
