/*
 * Keeps a double-precision copy of the render layer's model-view stack in timelineState.tracked.
 * Each modelView call makes its render call first, then applies the same step to the matrix at the
 * current depth. Translation and scaling touch only the columns they affect, while rotation builds
 * a whole matrix and multiplies it in. A push or pop that the copy cannot follow clears trusted.
 */
#include "timeline/model_view.h"

#include "render/render.h"
#include "timeline/state.h"

#include <cmath>

namespace {

double* current() {
    TrackedMatrices& t = timelineState.tracked;
    return t.modelView[t.depth];
}

// current = current x r, as GL multiplies.
void multiplyBy(const double* r) {
    double* m = current();
    // The product goes to a temporary because multiplyMatrices still reads m while it writes out.
    double out[16];
    multiplyMatrices(m, r, out);
    for (int k = 0; k < 16; k++) m[k] = out[k];
}

}  // namespace

void multiplyMatrices(const double* a, const double* b, double* out) {
    for (int col = 0; col < 4; col++) {
        for (int row = 0; row < 4; row++) {
            double s = 0;
            for (int k = 0; k < 4; k++) s += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = s;
        }
    }
}

void modelViewPush() {
    renderPushMatrix();
    TrackedMatrices& t = timelineState.tracked;
    // With stackSize 8, a push at depth 7 is refused and depth stays 7.
    if (t.depth + 1 >= TrackedMatrices::stackSize) {
        t.trusted = false;  // deeper than the copy holds: GL's matrices are read instead
        return;
    }
    for (int k = 0; k < 16; k++) t.modelView[t.depth + 1][k] = t.modelView[t.depth][k];
    t.depth++;
}

void modelViewPop() {
    renderPopMatrix();
    TrackedMatrices& t = timelineState.tracked;
    if (t.depth == 0) {
        t.trusted = false;  // an entry pushed before the copy began
        return;
    }
    t.depth--;
}

void modelViewLoadIdentity() {
    renderLoadIdentity();
    double* m = current();
    // Indices 0, 5, 10 and 15 are the diagonal.
    for (int k = 0; k < 16; k++) m[k] = (k % 5 == 0) ? 1.0 : 0.0;
}

void modelViewTranslate(float x, float y, float z) {
    renderTranslate(x, y, z);
    double* m = current();
    // Only the last column changes: from the identity, translating by (2, 0, 0) just sets m[12] to
    // 2.
    for (int row = 0; row < 4; row++) m[12 + row] += m[row] * x + m[4 + row] * y + m[8 + row] * z;
}

void modelViewScale(float x, float y, float z) {
    renderScale(x, y, z);
    double* m = current();
    for (int row = 0; row < 4; row++) m[row] *= x, m[4 + row] *= y, m[8 + row] *= z;
}

void modelViewRotate(float degrees, float x, float y, float z) {
    renderRotate(degrees, x, y, z);
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // Negated so that a NaN length returns here too, before the division.
    if (!(length > 0)) return;  // the render layer leaves the matrix as it is
    const double a = x / length, b = y / length, c = z / length;
    // Each source line of r is one column. For 90 degrees about (0, 0, 1), s = 1, k = 0 and v = 1,
    // so the first column is (0, 1, 0, 0): x turns to y.
    const double angle = degrees * (M_PI / 180.0), s = std::sin(angle), k = std::cos(angle), v = 1.0 - k;
    // clang-format off
    const double r[16] = {a * a * v + k,     b * a * v + c * s, a * c * v - b * s, 0,
                          a * b * v - c * s, b * b * v + k,     b * c * v + a * s, 0,
                          a * c * v + b * s, b * c * v - a * s, c * c * v + k,     0,
                          0,                 0,                 0,                 1};
    // clang-format on
    multiplyBy(r);
}
