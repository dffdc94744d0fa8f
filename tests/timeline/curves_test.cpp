// Value curves wrap at their period; camera curves clamp and search their keys in
// stored order.
#include "timeline/curves.h"
#include "script/production_script.h"

#include <gtest/gtest.h>

namespace {

constexpr CurveKey oneKey[] = {{5, 300}};
constexpr CurveKey threeKeys[] = {{0, 100}, {10, 356}, {20, 612}};

struct CurveCase {
    const char* what;
    Curve curve;
    float x;  // clock units
    float expected;
};

TEST(EvaluateCurve, WorkedExamples) {
    const CurveCase cases[] = {
        {"one key, any time", makeCurve(oneKey), 123.0f, 300.0f / 256},
        {"one key, negative time", makeCurve(oneKey), -77.0f, 300.0f / 256},
        {"a key's time exactly", makeCurve(threeKeys), 40.0f, 356.0f / 256},
        {"one full period wraps to the first key", makeCurve(threeKeys), 80.0f, 100.0f / 256},
        {"two periods and a key", makeCurve(threeKeys), 200.0f, 356.0f / 256},
        {"negative time falls on the first key", makeCurve(threeKeys), -40.0f, 100.0f / 256},
        {"first segment is a straight line", makeCurve(threeKeys), 20.0f, 228.0f / 256},
        {"transition 64", transitionCurve, 64.0f, 0.25f},
        {"transition 128", transitionCurve, 128.0f, 0.5f},
        {"transition 192", transitionCurve, 192.0f, 1.1875f},
    };
    for (const CurveCase& c : cases) EXPECT_FLOAT_EQ(evaluateCurve(c.curve, c.x), c.expected) << c.what;
    EXPECT_NEAR(evaluateCurve(transitionCurve, 255.0f), 1.98825f, 1e-5f);
}

// Curve 2 of the script: 0, 400, 350, 450. At key time 400 the search passes key 1
// and key 2 (350) and lands in the segment 350..450, whose start slope looks back
// to key 1: yaw -32 + 16 - 4 = -20, pitch 8 - 4 + 1 = 5 (in 1/256 of 180 degrees).
constexpr CameraKey storedOrder[] = {
    {0, 800, -700, -896, 0, 0, 0, 256},
    {400, 800, -700, -896, 0, 0, 0, 256},
    {350, 800, -700, -896, -32, 8, 0, 256},
    {450, 800, -700, -896, 0, 0, 0, 256},
};

TEST(CameraCurve, KeysAreSearchedInStoredOrder) {
    CameraRig rig;
    evaluateCameraKeys(makeCameraCurve(storedOrder), 1600.0f, rig);
    EXPECT_FLOAT_EQ(rig.camYaw, -14.0625f);
    EXPECT_FLOAT_EQ(rig.camPitch, 3.515625f);
    EXPECT_FLOAT_EQ(rig.camX, 3.125f);
    EXPECT_FLOAT_EQ(rig.camY, -2.734375f);
    EXPECT_FLOAT_EQ(rig.camZ, -3.5f);
    evaluateCameraKeys(makeCameraCurve(storedOrder), 1500.0f, rig);  // before 400: the first segment, all 0
    EXPECT_FLOAT_EQ(rig.camYaw, 0.0f);
}

constexpr CameraKey twoKeys[] = {
    {10, 256, 512, -256, 256, 128, -64, 128},
    {20, 0, 0, 0, 0, 0, 0, 256},
};

TEST(CameraCurve, ClampsOutsideItsKeysAndConvertsUnits) {
    for (float x : {-100.0f, 0.0f, 40.0f}) {  // negative, before, at the first key
        CameraRig rig;
        rig.placeDistance = 2.0f;
        evaluateCameraKeys(makeCameraCurve(twoKeys), x, rig);
        EXPECT_FLOAT_EQ(rig.camX, 1.0f) << x;
        EXPECT_FLOAT_EQ(rig.camY, 2.0f);
        EXPECT_FLOAT_EQ(rig.camZ, -1.0f);
        EXPECT_FLOAT_EQ(rig.camYaw, 180.0f);
        EXPECT_FLOAT_EQ(rig.camPitch, 90.0f);
        EXPECT_FLOAT_EQ(rig.camRoll, -45.0f);
        EXPECT_FLOAT_EQ(rig.camZoom, 0.5f);
        EXPECT_FLOAT_EQ(rig.placeDistance, 2.0f);  // the placement is not the camera's
    }
    CameraRig late;
    evaluateCameraKeys(makeCameraCurve(twoKeys), 1000.0f, late);  // past the last key: no wrap
    EXPECT_FLOAT_EQ(late.camZoom, 1.0f);
    EXPECT_FLOAT_EQ(late.camX, 0.0f);
}

}  // namespace
