// The fans, chains, tiles, sparks, spinning and curve-driven behaviours inside the
// real production: built content, the script's groups and meshes, the scene
// renderer, one frame a second from start to end.
#include "behaviours/catalogue.h"
#include "behaviours/fans_chains_tiles_sparks.h"
#include "behaviours/state.h"
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "shell/window.h"
#include "timeline/views.h"
#include "timeline/state.h"
#include "timeline/tracks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class FamiliesInTheProduction : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        headlessReset();
        // A quarter of the window's area keeps the frames cheap; the glyph atlas still fits.
        ASSERT_TRUE(headlessOpenGl(320, 240));
        resizeViewport(320, 240);  // the window size the scissors are cut from
        buildContent(ContentOptions{});
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
};

// Every behaviour returns the matrix stacks as it found them, and each spark launches exactly once, turning the shared launch
// plane by a quarter turn per launch.
TEST_F(FamiliesInTheProduction, FramesStayBalancedAndEverySparkLaunchesOnce) {
    behaviourState.sparkOrbitAngle = 0.0f;
    ASSERT_GT(productionEnd(), 0.0f);
    for (float t = 0.0f; t < productionEnd(); t += 100.0f) {
        renderFrame(t);
        GLint modelviewDepth = 0, textureDepth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &textureDepth);
        ASSERT_EQ(modelviewDepth, 1) << "t " << t;
        ASSERT_EQ(textureDepth, 1) << "t " << t;
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "t " << t;
    }
    int launched = 0, waiting = 0;
    for (int n = 0; n < sceneCount; n++) {
        const SceneInstances& scene = sceneObjects(n + 1);
        for (int k = 0; k < scene.count; k++) {
            const SceneObject& o = scene.objects[k];
            if (o.behaviour != AttractedSpark) continue;
            if (o.started) {
                launched++;
                EXPECT_EQ(o.colour[3], 96) << "scene " << n + 1 << " object " << k;
            } else {
                waiting++;
            }
        }
    }
    EXPECT_GT(launched, 0);
    // Shown scenes launch all their sparks on their first frame.
    EXPECT_NEAR(behaviourState.sparkOrbitAngle, 1.57075f * static_cast<float>(launched), 0.01f)
        << launched << " sparks launched, " << waiting << " never drawn";
}

}  // namespace
