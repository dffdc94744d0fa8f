// The shared anchoring step: the scale comes first, so the translation's x and y
// are scaled and z is not.
#include "behaviours/behaviour.h"
#include "platform/headless/headless.h"
#include "render/render.h"

#include <gtest/gtest.h>

TEST(AnchorToView, ReplacesTheCameraByScaleThenTranslation) {
    ASSERT_TRUE(headlessOpenGl());
    renderSelectMatrix(RenderMatrix::ModelView);
    renderLoadIdentity();
    renderRotate(30.0f, 0.0f, 1.0f, 0.0f);  // a scene camera, which anchoring discards
    anchorToView(2.0f, 3.0f, 1.0f, 1.0f, -5.0f);
    float m[16];
    renderGetMatrix(RenderMatrix::ModelView, m);
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 2, 3, -5, 1};
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(m[i], expected[i]) << "element " << i;
    headlessCloseGl();
}
