#include "text/gl_matrix.h"

#include <cmath>

namespace {

// m = m x b, a row of m at a time, each element's sum in the order k = 0..3.
void multiply(float* m, const float* b) {
    float p[16];
    for (int row = 0; row < 4; row++) {
        const float a0 = m[row], a1 = m[4 + row], a2 = m[8 + row], a3 = m[12 + row];
        for (int col = 0; col < 4; col++)
            p[col * 4 + row] = a0 * b[col * 4] + a1 * b[col * 4 + 1] + a2 * b[col * 4 + 2] + a3 * b[col * 4 + 3];
    }
    for (int k = 0; k < 16; k++) m[k] = p[k];
}

// A turn in the plane of axes i and i + 1 (x-y for z, y-z for x): the angle in
// radians worked out in double precision and rounded, its sine and cosine in single
// precision; no turn at all for 0 degrees.
void rotatePlane(float* m, float degrees, int i) {
    if (degrees == 0.0f) return;
    const float radians = static_cast<float>(degrees * M_PI / 180.0);
    const float s = std::sin(radians), c = std::cos(radians);
    float r[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int j = i + 1;
    r[i * 4 + i] = c;
    r[j * 4 + j] = c;
    r[j * 4 + i] = -s;  // row i, column j
    r[i * 4 + j] = s;   // row j, column i
    multiply(m, r);
}

}  // namespace

void GlMatrix::translate(float x, float y, float z) {
    for (int row = 0; row < 4; row++) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void GlMatrix::scale(float x, float y, float z) {
    for (int row = 0; row < 4; row++) m[row] *= x, m[4 + row] *= y, m[8 + row] *= z;
}

void GlMatrix::rotateX(float degrees) { rotatePlane(m, degrees, 1); }

void GlMatrix::rotateZ(float degrees) { rotatePlane(m, degrees, 0); }
