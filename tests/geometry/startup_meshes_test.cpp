// The real start-up on the headless backend leaves every mesh built, with its
// display list, the client arrays bound and the glyph boxes filled.
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "platform/headless/headless.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(StartUpMeshes, StartUpBuildsEveryMeshAndItsList) {
    headlessReset();
    shellState = ShellState{};
    ASSERT_TRUE(createWindow(windowTitle, 640, 480, 32, false));
    startUp();
    EXPECT_EQ(geometryState.meshStoreCount, 132);
    EXPECT_EQ(geometryState.vertexBufferCount, 179244);
    EXPECT_EQ(geometryState.nextMesh, 132);
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        EXPECT_TRUE(glIsList(geometryState.meshStore[n].staticMesh)) << n;
        EXPECT_GT(geometryState.meshStore[n].indexCount, 0) << n;
    }
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, geometryState.vertexBuffer[0].normal);
    for (int g = 0; g < glyphCount; g++)
        EXPECT_LT(geometryState.glyphBoxes[g][0], geometryState.glyphBoxes[g][2]) << glyphString[g];
    destroyWindow();
}

}  // namespace
