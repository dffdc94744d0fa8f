// One cubic Hermite segment per pair of keys: start slope across the segment's
// neighbourhood (key before to key after), end slope the segment's own secant. The
// first segment is therefore a straight line.
#include "timeline/curves.h"

#include <cmath>

namespace {

// The segment that holds key time tau, for keys whose times are read by keyTime.
struct Segment {
    int p, i;        // the key before the segment and its first key; -1 when clamped
    int clampedKey;  // the key whose value holds outside the keys, else -1
    double s, d;     // tau - t_i and t_(i+1) - t_i
};

template <typename KeyTime>
Segment findSegment(int n, KeyTime keyTime, double tau) {
    if (tau >= keyTime(n - 1)) return Segment{-1, -1, n - 1, 0, 0};
    if (tau <= keyTime(0)) return Segment{-1, -1, 0, 0, 0};
    int i = 0;
    while (i < n - 1 && tau >= keyTime(i + 1)) i++;
    const double d = keyTime(i + 1) - keyTime(i);
    if (d == 0) return Segment{-1, -1, i, 0, 0};
    return Segment{i == 0 ? 0 : i - 1, i, -1, tau - keyTime(i), d};
}

// v(p), v(i), v(i+1) and the key times t(p), t(i), t(i+1) give the cubic at s.
double interpolate(double vp, double vi, double vn, double tp, double ti, double tn, double s, double d) {
    const double m0 = (vn - vp) / (tn - tp);
    const double m1 = (vn - vi) / (tn - ti);
    const double c2 = (3 * (vn - vi) - 2 * m0 * d - m1 * d) / (d * d);
    const double c3 = (m1 - 2 * c2 * d - m0) / (3 * d * d);
    return vi + m0 * s + c2 * s * s + c3 * s * s * s;
}

}  // namespace

float evaluateCurve(const Curve& curve, float x) {
    const CurveKey* keys = curve.keys;
    const int n = curve.count;
    const double period = keys[n - 1].time;
    double tau = 0.25 * x;
    tau -= std::trunc(tau / period) * period;
    const Segment seg = findSegment(
        n, [keys](int k) { return static_cast<double>(keys[k].time); }, tau);
    double value;
    if (seg.clampedKey >= 0) {
        value = keys[seg.clampedKey].value;
    } else {
        const CurveKey &kp = keys[seg.p], &ki = keys[seg.i], &kn = keys[seg.i + 1];
        value = interpolate(kp.value, ki.value, kn.value, kp.time, ki.time, kn.time, seg.s, seg.d);
    }
    return static_cast<float>(value * 0.00390625);
}

void evaluateCameraKeys(const CameraCurve& curve, float x, CameraRig& rig) {
    const CameraKey* keys = curve.keys;
    const int n = curve.count;
    const double tau = 0.25 * x;
    const Segment seg = findSegment(
        n, [keys](int k) { return static_cast<double>(keys[k].time); }, tau);
    auto channel = [&](int16_t CameraKey::*field) {
        double value;
        if (seg.clampedKey >= 0) {
            value = keys[seg.clampedKey].*field;
        } else {
            const CameraKey &kp = keys[seg.p], &ki = keys[seg.i], &kn = keys[seg.i + 1];
            value = interpolate(kp.*field, ki.*field, kn.*field, kp.time, ki.time, kn.time, seg.s, seg.d);
        }
        return static_cast<float>(value * 0.00390625);
    };
    rig.camX = channel(&CameraKey::x);
    rig.camY = channel(&CameraKey::y);
    rig.camZ = channel(&CameraKey::z);
    rig.camYaw = channel(&CameraKey::yaw) * 180.0f;
    rig.camPitch = channel(&CameraKey::pitch) * 180.0f;
    rig.camRoll = channel(&CameraKey::roll) * 180.0f;
    rig.camZoom = channel(&CameraKey::zoom);
}
