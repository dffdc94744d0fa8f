// Keyframe curves: 16-bit key data with one cubic interpolation, evaluated by
// wrapping (value curves) or clamping (camera curves). Key times are script units
// of 40 ms; callers pass clock units (hundredths), which are scaled by 0.25.
#pragma once

#include <cstddef>
#include <cstdint>

// Script times (track starts and offsets, curve key times, page starts) count 40 ms
// units: this many clock units (hundredths of a second) each.
constexpr float clockUnitsPerScriptUnit = 4.0f;

struct CurveKey {
    int16_t time;   // script units; ascending (weakly)
    int16_t value;  // 1/256: the curve's result is value / 256
};

// A value curve; the last key's time is its period (always > 0 in the script).
struct Curve {
    int16_t count;  // keys, at least 1
    const CurveKey* keys;
};

template <size_t N>
constexpr Curve makeCurve(const CurveKey (&keys)[N]) {
    return Curve{static_cast<int16_t>(N), keys};
}

// One key of a scene's camera path: 16 bytes as stored.
struct CameraKey {
    int16_t time;              // script units
    int16_t x, y, z;           // 1/256
    int16_t yaw, pitch, roll;  // 1/256 of 180 degrees (512 is a full turn)
    int16_t zoom;              // 1/256
};
static_assert(sizeof(CameraKey) == 16, "camera keys are 16 bytes");

struct CameraCurve {
    const CameraKey* keys;
    uint8_t count;  // keys, at least 1
};

template <size_t N>
constexpr CameraCurve makeCameraCurve(const CameraKey (&keys)[N]) {
    return CameraCurve{keys, static_cast<uint8_t>(N)};
}

// The animated part of a scene's view. The first seven fields are written only by
// updateCamera, the placement only by the track evaluation.
struct CameraRig {
    float camX = 0, camY = 0, camZ = 0;        // the view translation is (-camX, -camY, +camZ)
    float camYaw = 0;                          // degrees about +y
    float camPitch = 0;                        // degrees about +x
    float camRoll = 0;                         // degrees about -z
    float camZoom = 1.0f;                      // focal factor: 1.0 is a 90 degree frustum
    float placeOffsetX = 0, placeOffsetY = 0;  // half-sizes of the view inside its parent
    float placeDistance = 0;                   // inverse size: 2.0 fills the parent
};

// Wrapping evaluation at x clock units: tau = 0.25 x taken modulo the period
// (truncating, so negative x falls on the first key's value). Returns value / 256.
float evaluateCurve(const Curve& curve, float x);
// Clamping evaluation of all seven channels at x clock units into the rig's camera
// fields (angles in degrees); the placement fields are left alone.
void evaluateCameraKeys(const CameraCurve& curve, float x, CameraRig& rig);
