// Every start-up allocation that can fail leaves the same way: status 1, with the
// full-screen mode restored and the cursor shown, whichever builder asked; a GL that
// can make no texture leaves with status 3, one that can make no display list with 2.
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "script/startup_table.h"
#include "shell/production.h"
#include "shell/state.h"
#include "shell/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct FailingAllocation {
    const char* what;
    ContentStep step;
    int grantedFirst;  // allocations the step makes before the one that fails
};

const FailingAllocation failingAllocations[] = {
    {"the views", ContentStep::Views, 0},
    {"the texel buffer", ContentStep::TextureTable, 0},
    {"the field sine table", ContentStep::LookupTables, 0},
    {"the falloff table", ContentStep::LookupTables, 1},
    {"the first shared grid", ContentStep::CaseTables, 0},
    {"the mesh store", ContentStep::MeshStore, 0},
    {"the vertex array", ContentStep::MeshStore, 1},
    {"the glyph boxes", ContentStep::GlyphTables, 0},
    {"the atlas read-back area", ContentStep::GlyphTables, 1},
    {"the glyph map", ContentStep::GlyphTables, 2},
    {"the first mesh's indices", ContentStep::MeshBuild, 0},
    {"the scene instances", ContentStep::SceneInstances, 0},
};

TEST(StartupFailure, EveryAllocationFailureExitsOneWithTheDesktopRestored) {
    for (const FailingAllocation& c : failingAllocations) {
        SCOPED_TRACE(c.what);
        headlessReset();
        shellState = ShellState{};
        ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
        ASSERT_TRUE(headlessRecord.displayModeChanged);
        ASSERT_TRUE(headlessRecord.cursorHidden);
        if (c.step != ContentStep::Views)
            buildContentSteps(ContentStep::Views, static_cast<ContentStep>(static_cast<int>(c.step) - 1),
                              ContentOptions{});
        headlessScript.allocationsBeforeRefusal = c.grantedFirst;
        int status = -1;
        try {
            buildContentSteps(c.step, c.step, ContentOptions{});
        } catch (const HeadlessExit& exit) {
            status = exit.status;
        }
        EXPECT_EQ(status, 1) << contentStepName(c.step);
        EXPECT_EQ(headlessScript.allocationsBeforeRefusal, 0) << "the failure came from another allocation";
        EXPECT_FALSE(headlessRecord.displayModeChanged);
        EXPECT_FALSE(headlessRecord.cursorHidden);
        const auto& log = headlessRecord.log;
        EXPECT_NE(std::find(log.begin(), log.end(), "exit 1"), log.end());
        headlessScript.allocationsBeforeRefusal = -1;
        destroyWindow();
    }
    headlessReset();
}

// The texture build and the mesh build's worker allocate side by side, so which of
// them meets the n-th allocation varies from run to run: every n must end the same way,
// from the thread that owns the window, with no worker left running. Every n while
// both threads start, then every tenth, the last, and one past it (no refusal).
TEST(StartupFailure, AnAllocationRefusedOnEitherThreadBesideTheOtherExitsOne) {
    int allocations = 0;
    for (int granted = 0; allocations == 0 || granted <= allocations;
         granted += granted < 16 || granted >= allocations - 1 ? 1 : std::min(10, allocations - 1 - granted)) {
        SCOPED_TRACE(granted);
        headlessReset();
        shellState = ShellState{};
        ASSERT_TRUE(createWindow("isoline", 640, 480, 32, true));
        const int plenty = 1 << 30;
        headlessScript.allocationsBeforeRefusal = allocations == 0 ? plenty : granted;
        int status = -1;
        try {
            buildContentSteps(ContentStep::Views, ContentStep::MeshBuild, ContentOptions{});
        } catch (const HeadlessExit& exit) {
            status = exit.status;
        }
        if (allocations == 0) {
            // The first run counts what the whole build allocates.
            ASSERT_EQ(status, -1);
            allocations = plenty - headlessScript.allocationsBeforeRefusal;
            granted = -1;
            destroyWindow();
            continue;
        }
        EXPECT_EQ(status, granted < allocations ? 1 : -1);
        EXPECT_EQ(headlessRecord.displayModeChanged, status != 1);
        EXPECT_EQ(headlessRecord.cursorHidden, status != 1);
        const auto& log = headlessRecord.log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "exit 1"), status == 1 ? 1 : 0);
        headlessScript.allocationsBeforeRefusal = -1;
        destroyWindow();
    }
    headlessReset();
}

}  // namespace

// A GL that can make no objects (here: none is current, so every name it gives is 0).
// The start-up stops at the texture table, and the shell ends the process with status 3.
TEST(StartupFailure, NoTextureNameExitsThree) {
    headlessReset();
    shellState = ShellState{};
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    ASSERT_TRUE(headlessMakeWindowCurrent(false));
    int status = -1;
    try {
        startUp();
    } catch (const HeadlessExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, 3);
    ASSERT_TRUE(headlessMakeWindowCurrent(true));
    destroyWindow();
    headlessReset();
}

// With its textures made, a build whose display lists get no name stops there and
// says so; startUp turns that into status 2.
TEST(StartupFailure, NoDisplayListNameStopsTheBuildAtTheLists) {
    headlessReset();
    shellState = ShellState{};
    ASSERT_TRUE(createWindow("isoline", 640, 480, 32, false));
    ASSERT_EQ(buildContentSteps(ContentStep::Views, ContentStep::MeshBuild, ContentOptions{}), ContentResult::Built);
    ASSERT_TRUE(headlessMakeWindowCurrent(false));
    EXPECT_EQ(buildContentSteps(ContentStep::MeshLists, ContentStep::GlyphAtlas, ContentOptions{}),
              ContentResult::NoStaticMeshName);
    ASSERT_TRUE(headlessMakeWindowCurrent(true));
    destroyWindow();
    headlessReset();
}
