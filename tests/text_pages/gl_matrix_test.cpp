// GlMatrix against the real GL's matrix steps: bit for bit, over poses like the
// glyphs' (random offsets, scales and turns) on top of a camera's matrix.
#include "text/gl_matrix.h"

#include "platform/headless/headless.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Each pose is applied twice from one starting matrix, by GL's own calls and by GlMatrix in the
// same order, and the two results are compared as raw bytes.
TEST(GlMatrix, LoadsTheMatrixTheStepsLeaveBitForBit) {
    headlessReset();
    ASSERT_TRUE(headlessOpenGl());
    // The fixed seed repeats the same poses on every run with the same standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-30.0f, 30.0f), size(-3.0f, 3.0f), turn(-400.0f, 400.0f);
    struct Pose {
        float x, y, z, sx, sy, turnZ, turnX;
    };
    int compared = 0, different = 0;
    for (int camera = 0; camera < 20; camera++) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(turn(random), 0.0f, 0.0f, -1.0f);
        glRotatef(turn(random), 1.0f, 0.0f, 0.0f);
        glRotatef(turn(random), 0.0f, 1.0f, 0.0f);
        glTranslatef(offset(random), offset(random), offset(random));
        // The camera is read back from GL rather than recomputed, so both sides start from
        // identical bits.
        GlMatrix base;
        glGetFloatv(GL_MODELVIEW_MATRIX, base.m);
        for (int k = 0; k < 500; k++) {
            // Whole and zero turns too: the steps' special cases.
            Pose p{offset(random), offset(random), offset(random), size(random),
                   size(random),   turn(random),   turn(random)};
            // The cast drops the fraction: -123.7 becomes -123.
            if (k % 5 == 0) p.turnZ = static_cast<float>(static_cast<int>(p.turnZ));
            if (k % 7 == 0) p.turnX = 0.0f;
            // Coming after the zero case, this wins when both apply: at k = 77 turnX is -20, not
            // 0.
            if (k % 11 == 0) p.turnX = -20.0f;
            // The push and pop bring back the camera's matrix, so poses do not accumulate.
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            glScalef(p.sx, p.sy, 1.0f);
            glRotatef(p.turnZ, 0.0f, 0.0f, 1.0f);
            glRotatef(p.turnX, 1.0f, 0.0f, 0.0f);
            float gl[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, gl);
            glPopMatrix();
            GlMatrix ours = base;
            ours.translate(p.x, p.y, p.z);
            ours.scale(p.sx, p.sy, 1.0f);
            ours.rotateZ(p.turnZ);
            ours.rotateX(p.turnX);
            compared++;
            // Comparing bytes leaves no tolerance and even tells 0 from -0.
            if (std::memcmp(gl, ours.m, sizeof gl) != 0) {
                // Only the first three differing poses are listed element by element; the rest are
                // just counted.
                if (different++ < 3) {
                    for (int e = 0; e < 16; e++) {
                        if (gl[e] != ours.m[e])
                            ADD_FAILURE()
                                << "camera " << camera << " pose " << k << " element " << e << ": GL " << gl[e]
                                << ", ours " << ours.m[e] << " (turns " << p.turnZ << ", " << p.turnX << ")";
                    }
                }
            }
        }
    }
    // The total is 20 cameras by 500 poses, 10000 in all.
    EXPECT_EQ(different, 0) << "of " << compared;
    headlessCloseGl();
}

}  // namespace
