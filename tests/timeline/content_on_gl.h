// A suite on a real 640 x 480 headless context with the whole start-up content
// built once.
#pragma once

#include "platform/headless/headless.h"
#include "script/startup_table.h"
#include "shell/state.h"
#include "timeline/views.h"

#include <gtest/gtest.h>

class ContentOnGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(640, 480));
        shellState = ShellState{};
        resizeViewport(640, 480);
        buildContent(ContentOptions{});
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
};
