// The scene draw's copy of the matrices against GL's own, on a real headless context:
// each call on its own, and every scene of the production as it draws.
#include "timeline/model_view.h"

#include "shell/production.h"
#include "timeline/scenes.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include "render/render.h"
#include "tests/timeline/content_on_gl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The largest difference from GL's matrix, relative to its largest entry.
double differenceFromGl(RenderMatrix which, const double* copy) {
    float gl[16];
    renderGetMatrix(which, gl);
    double largest = 0, difference = 0;
    for (int k = 0; k < 16; k++) {
        largest = std::fmax(largest, std::fabs(gl[k]));
        difference = std::fmax(difference, std::fabs(gl[k] - copy[k]));
    }
    return difference / largest;
}

double modelViewDifference() {
    const TrackedMatrices& t = timelineState.tracked;
    return differenceFromGl(RenderMatrix::ModelView, t.modelView[t.depth]);
}

class ModelView : public ContentOnGl {};

TEST_F(ModelView, EachCallMovesTheCopyAsGlMovesItsMatrix) {
    View view = sceneView(0);
    view.frameRect = Rect{0.1f, -0.2f, 0.7f, 0.9f};
    setProjection(&view, 0.1f, 10000.0f, 1.7f);
    EXPECT_LT(differenceFromGl(RenderMatrix::Projection, timelineState.tracked.projection), 1e-6);
    struct Step {
        const char* what;
        std::function<void()> call;
    };
    // clang-format off
    const Step steps[] = {
        {"translate", [] { modelViewTranslate(3.0f, -2.5f, 40.0f); }},
        {"push", [] { modelViewPush(); }},
        {"rotate about z", [] { modelViewRotate(33.0f, 0.0f, 0.0f, 1.0f); }},
        {"rotate about -y", [] { modelViewRotate(-71.5f, 0.0f, -1.0f, 0.0f); }},
        {"rotate about -x", [] { modelViewRotate(190.0f, -1.0f, 0.0f, 0.0f); }},
        {"rotate about a long slanted axis", [] { modelViewRotate(12.0f, 2.0f, -3.0f, 0.5f); }},
        {"rotate about no axis", [] { modelViewRotate(12.0f, 0.0f, 0.0f, 0.0f); }},
        {"scale", [] { modelViewScale(0.25f, -4.0f, 2.0f); }},
        {"push again", [] { modelViewPush(); }},
        {"load identity", [] { modelViewLoadIdentity(); }},
        {"translate from the identity", [] { modelViewTranslate(0.0f, 0.0f, -247.5f); }},
        {"pop", [] { modelViewPop(); }},
        {"pop to the start", [] { modelViewPop(); }},
    };
    // clang-format on
    for (const Step& step : steps) {
        step.call();
        EXPECT_LT(modelViewDifference(), 1e-6) << step.what;
    }
    EXPECT_EQ(timelineState.tracked.depth, 0);
}

TEST_F(ModelView, APopPastTheStartOrAPushPastTheCopysDepthStopsTrustingIt) {
    View view = sceneView(0);
    setProjection(&view, 0.1f, 10000.0f, 1.0f);
    renderPushMatrix();  // an entry the copy did not see
    timelineState.tracked.trusted = true;
    modelViewPop();
    EXPECT_FALSE(timelineState.tracked.trusted);

    setProjection(&view, 0.1f, 10000.0f, 1.0f);
    timelineState.tracked.trusted = true;
    for (int k = 0; k < TrackedMatrices::stackSize; k++) modelViewPush();
    EXPECT_FALSE(timelineState.tracked.trusted);
    for (int k = 0; k < TrackedMatrices::stackSize; k++) renderPopMatrix();
}

// Before each object of every scene the production draws (after the objects before
// it ran their behaviours and pushed and popped), and after the last.
double worstDifference = 0;
int checkedWhileTrusted = 0;
void compareWithGl(int, int) {
    const TrackedMatrices& t = timelineState.tracked;
    if (!t.trusted) return;
    checkedWhileTrusted++;
    worstDifference = std::fmax(worstDifference, modelViewDifference());
    worstDifference = std::fmax(worstDifference, differenceFromGl(RenderMatrix::Projection, t.projection));
    EXPECT_EQ(t.scissorTest, renderIsEnabled(RenderSwitch::ScissorTest));
    EXPECT_EQ(t.texturing, renderIsEnabled(RenderSwitch::Texturing));
}

TEST_F(ModelView, TheCopyFollowsGlThroughTheWholeProduction) {
    observeSceneDraws(compareWithGl);
    for (float t = 0; t < productionEnd(); t += 100.0f) renderFrame(t);  // a frame a second
    observeSceneDraws(nullptr);
    EXPECT_GT(checkedWhileTrusted, 1000);
    EXPECT_LT(worstDifference, 1e-5);
}

}  // namespace
