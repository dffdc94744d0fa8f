// A test suite that runs on the fresh start-up content: a headless GL context and
// buildContent, once per suite (behaviours draw, anchor and rebuild real meshes).
#pragma once

#include "platform/headless/headless.h"
#include "shell/production.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

class StartedContent : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(headlessOpenGl());
        buildContent(ContentOptions{});
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
    void SetUp() override {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};
