// The field object's rebuild started ahead on a worker (bench/frames/frame_preparation.h):
// the draw at the prepared time takes it and leaves the mesh and the grid byte for
// byte as its own rebuild would; any other draw rebuilds.
#include "bench/frames/frame_preparation.h"

#include "behaviours/catalogue.h"
#include "behaviours/field_objects.h"
#include "script/production_script.h"
#include "tests/behaviours/started_content.h"
#include "timeline/scenes.h"

namespace {

struct Outcome {
    RebuildState rebuild;
    bool operator==(const Outcome& o) const { return rebuild == o.rebuild; }
};

class FramePreparation : public StartedContent {
protected:
    // Scene 4's field object: track 0 draws scene 4 from 0 at real time, so its scene time is t.
    static SceneObject& fieldObject() { return sceneObjects(4).objects[0]; }
    static Outcome outcome() { return Outcome{RebuildState::of(36, *geometryState.fieldGrids[4])}; }
    // Another time's rebuild first, so that a rebuild that did not happen shows.
    static void scramble(float t) { rebuildFieldObject(&fieldObject(), 3, t + 377.0f); }
    static void draw(float t) { PreparedIsosurface(&fieldObject(), fieldObject().flags >> 8, t); }
};

TEST_F(FramePreparation, TheDrawAtThePreparedTimeTakesTheSameRebuild) {
    ASSERT_EQ(fieldObject().behaviour, &AnimatedIsosurface);
    ASSERT_EQ(fieldObject().flags >> 8, 3);
    for (const float t : {0.0f, 313.0f, 1200.5f, 2000.0f, 3999.0f}) {
        scramble(t);
        draw(t);
        const Outcome own = outcome();

        scramble(t);
        prepareFrame(productionScript, t);
        finishPreparedFrame();
        EXPECT_TRUE(outcome() == own) << "the worker's rebuild at t=" << t;
        scramble(t);  // the draw must not rebuild again: what it leaves is the worker's
        draw(t);
        EXPECT_FALSE(outcome() == own) << "taken, not rebuilt, at t=" << t;
        EXPECT_FALSE(takePreparedFieldObject(&fieldObject(), 3, t)) << "taken once";
    }
}

TEST_F(FramePreparation, AnyOtherDrawRebuildsItself) {
    struct Case {
        float prepared, drawn;
    };
    const Case cases[] = {{1000.0f, 1000.25f}, {1000.0f, 999.0f}, {5000.0f, 5000.0f}};  // at 5000 scene 9 is drawn
    for (const Case& c : cases) {
        scramble(c.drawn);
        draw(c.drawn);
        const Outcome own = outcome();
        prepareFrame(productionScript, c.prepared);
        draw(c.drawn);  // waits for the worker before anything touches the mesh
        EXPECT_TRUE(outcome() == own) << "prepared " << c.prepared << ", drawn " << c.drawn;
        finishPreparedFrame();
    }
}

}  // namespace
