// The field functions. Precision matters here: products of floats stay single
// precision, everything touched by the library sin/cos becomes double until the
// function returns, exactly as the arithmetic is written.
#include "geometry/field_functions.h"

#include "geometry/lookup_tables.h"
#include "geometry/state.h"
#include "geometry/swirl_field.h"

#include <cmath>

namespace {

// Computes the scalar fields that the polygonizer turns into surfaces, one plain function per
// shape. Each takes a parameter set and a point and keeps nothing between calls. The private
// functions are reached by number through fieldFunctions, while fieldH and fieldG are both table
// entries and building blocks: crossed shapes add one of them to itself with x and y exchanged.
// fieldTwinBlobs, fieldRing and fieldWobbleCubes have no number and are reached by name. The table
// lookups read geometryState, so buildLookupTables has to run before any field that uses them.
constexpr double pi = 3.141592653589793;

float square(float a) { return a * a; }

// The library's double-precision sine and cosine, never the float overloads.
double sinD(double a) { return std::sin(a); }
double cosD(double a) { return std::cos(a); }

// Squared excess of |a| over the half-width of a rounded box, 0 inside.
float boxExcess(float a, float halfWidth) {
    const float excess = std::fabs(a) - halfWidth;
    // Inside the box excess is negative, and its square alone would be positive: a = 0.2 with
    // half-width 0.5 would give 0.09 instead of 0.
    return std::fabs(a) > halfWidth ? excess * excess : 0.0f;
}

// Egg-box modulated ball; p3 shifts the level.
float fieldEggBox(const FieldParameters& f, float x, float y, float z) {
    const float r2 = x * x + y * y + z * z;
    const float box = tableCos(static_cast<float>(2 * pi * x)) * tableCos(static_cast<float>(2 * pi * z));
    return (box + 1.0f) * (1.0f - r2) + f.p3;
}

float fieldEllipsoid(const FieldParameters&, float x, float y, float z) {
    // The ripple stays within 0..2, so the sign of the field comes from the ellipsoid alone; at y
    // = 0.5, z = 0 the ripple is 0 and so is the field.
    const double ripple = cosD(2 * pi * y) * cosD(2 * pi * z) + 1;
    return static_cast<float>(ripple * (1.0f - (4.0f * x * x + y * y + z * z)));
}

float fieldThreeBlobs(const FieldParameters& f, float x, float y, float z) {
    const float p1 = f.p1, p2 = f.p2, p3 = f.p3;
    const float d1 = square(x + p1) + square(y + p2) + square(z + p3);
    const float d2 = square(x - p3) + square(y + p1) + square(z + p2);
    const float d3 = square(x - p2) + square(y + p3) + square(z + p1);
    // The d values are squared distances to three centres, so the field is 1 at each centre and
    // the blobs merge where the product stays small.
    return 1.0f - square(d1 * d2 * d3);
}

// A tube winding around the y axis: p1 phase, p2 winding rate, p3 taper.
float fieldTube(const FieldParameters& f, float x, float y, float z) {
    float s, c;
    // tableSinCos halves its angle, so the tube's centre (-0.35 c, -0.35 s) turns by p2 / 2
    // radians per unit of y.
    tableSinCos(f.p1 + f.p2 * y, &s, &c);
    return 1.0f - (square(x + 0.35f * c) + square(z + 0.35f * s) + f.p3 * y * y);
}

// A slab that turns with y.
float fieldTurningSlab(const FieldParameters& f, float x, float y, float z) {
    const float phi = f.p1 + f.p2 * y;
    const double dx = x + 0.3f * cosD(phi);
    const double dz = z + 0.3f * sinD(phi);
    // The squares of x and z cancel, leaving 0.6 (x cos phi + z sin phi) + 0.09 + p3 y^2, so at a
    // fixed y the surface is a straight line.
    return static_cast<float>(dx * dx + dz * dz - (x * x + z * z) + f.p3 * y * y);
}

float fieldRippledBox(const FieldParameters&, float x, float y, float z) {
    const float xs = 1.1f * x, ys = 3.0f * y, zs = 1.1f * z;
    const float b = boxExcess(xs, 0.5f) + boxExcess(ys, 0.5f) + boxExcess(zs, 0.5f);
    return static_cast<float>(1.0f - (b + 0.03f * sinD(8.0f * xs) * sinD(8.0f * zs)));
}

float fieldInverseEllipsoid(const FieldParameters&, float x, float y, float z) {
    const double ripple = cosD(2 * pi * y) * cosD(2 * pi * z) + 1;
    // Grows outward from 0 at the centre, where fieldEllipsoid has its peak of 2, so inside and
    // outside trade places.
    return static_cast<float>(ripple * (4.0f * x * x + y * y + z * z));
}

float fieldRippledSlab(const FieldParameters&, float x, float y, float z) {
    const float b = boxExcess(1.75f * x, 0.6f) + boxExcess(2.75f * y, 0.6f) + boxExcess(z, 0.6f);
    const double ripple = 0.05f * sinD(8.0f * x) * sinD(8.0f * y) * sinD(8.0f * z);
    return static_cast<float>(1.1f - (b + ripple));
}

float fieldCrossedSwirls(const FieldParameters& f, float x, float y, float z) {
    // fieldSlabFunction offers crossedSwirlsSlab for this field, which must give the same bits:
    // change the arithmetic in both.
    return fieldH(f, x, y, z) + fieldH(f, y, x, z) + 0.5f;
}

float fieldSwirlFloor(const FieldParameters& f, float x, float y, float z) {
    const float xs = 1.1f * x, ys = 1.1f * y, zs = 1.1f * z;
    const float swirls = fieldH(f, 2.0f * xs, ys, 2.0f * zs) + fieldH(f, ys, 2.0f * xs, 2.0f * zs);
    // The taper removes the swirls at ys = 1, leaving -1 + 0.4 = -0.6. swirlFloorSlab repeats this
    // expression and must stay in step.
    return 0.25f * swirls * (1.0f - ys * ys) - ys + 0.4f;
}

float fieldCrossedRings(const FieldParameters& f, float x, float y, float z) {
    return fieldG(f, x, y, z) + fieldG(f, y, x, z);
}

// A height surface z = 0.5 - ripple; reads no parameter.
float fieldRippledSheet(const FieldParameters&, float x, float y, float z) {
    const double ripple = 0.02f * sinD(12.0f * x * cosD(2.0f * y)) * cosD(12.0f * y);
    return static_cast<float>(0.5f - (ripple + z));
}

}  // namespace

float fieldH(const FieldParameters& f, float x, float y, float z) {
    const float e = swirlFalloff(x, z);
    return swirlValue(e, swirlSine(f.p1, e), swirlCosine(f.p2, y), y, z);
}

float fieldG(const FieldParameters& f, float x, float y, float z) {
    const float p1 = f.p1, p2 = f.p2, p3 = f.p3;
    // u is 0 on the sphere of radius^2 0.55; adding the square of a plane's equation leaves a ring
    // where that plane cuts the sphere.
    const float u = square(x * x + y * y + z * z - 0.55f);
    return falloff(8.0f * (square(p1 * x + p2 * y) + u)) - falloff(8.0f * (square(p1 * z - p2 * y) + u)) +
           falloff(8.0f * (square(x * x + z * z - p3) + y * y));
}

float fieldTwinBlobs(const FieldParameters& f, float x, float y, float z) {
    const float dx = x - f.p1, dy = y - f.p2, dz = z - f.p3;
    const float ex = dx - f.q1, ey = dy - f.q2, ez = dz - f.q3;
    return falloff(10.0f * (dx * dx + dy * dy + dz * dz)) + falloff(10.0f * (ex * ex + ey * ey + ez * ez));
}

float fieldRing(const FieldParameters& f, float x, float y, float z) {
    const float u = f.q2 * x - f.q1 * z;
    const float v = f.q1 * x + f.q2 * z;
    const float a = y + f.p3;
    // p3 acts twice, lowering the centre to y = -p3 and widening the ring: with q1^2 + q2^2 = 1,
    // p3 = 0.19 gives radius^2 0.64, so radius 0.8.
    const float w = u * u + v * v - f.p3 + a * a - 0.45f;
    const float m = f.p1 * u + f.p2 * a;
    return falloff(16.0f * (w * w + m * m));
}

float fieldWobbleCubes(const FieldParameters& f, float x, float y, float z) {
    const float k = 3.1415927f;  // pi in single precision
    const float a1 = static_cast<float>(x + sinD(k * (y + f.p2)));
    const float a2 = static_cast<float>(y + sinD(k * z));
    const float a3 = static_cast<float>(z + sinD(k * (x + f.p1)));
    const float r2 = x * x + y * y + z * z;
    const double cubes =
        0.125f * (cosD(a1) + 1) * (cosD(a2) + 1) * (cosD(a3) + 1) + 0.125f * cosD(k * a1) * cosD(k * a3);
    // With p1 = p2 = 0 the origin gives cubes = 1 + 0.125 and a field of 2.25; the last factor
    // brings the field to 0 at r2 = 2.
    return static_cast<float>(cubes * (2.0f - r2));
}

// The order is a contract: records store these numbers, fieldSlabFunction looks up 9, 10 and 13,
// and generateIsosurface recolours 9 and 10.
const FieldFunction fieldFunctions[fieldFunctionCount] = {
    fieldEggBox,            // 0
    fieldEllipsoid,         // 1
    fieldThreeBlobs,        // 2
    fieldTube,              // 3
    fieldTurningSlab,       // 4
    fieldG,                 // 5
    fieldRippledBox,        // 6
    fieldInverseEllipsoid,  // 7
    fieldRippledSlab,       // 8
    fieldCrossedSwirls,     // 9
    fieldSwirlFloor,        // 10
    fieldCrossedRings,      // 11
    fieldRippledSheet,      // 12
    fieldH,                 // 13
};
