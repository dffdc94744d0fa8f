/*
 * Builds the transform matrices and combines them, holding no state: each function returns a new
 * matrix or fills the caller's array. The translation, rotation and scaling builders start from
 * the identity and overwrite only the entries they need, and multiply joins such a step to an
 * existing matrix. normalMatrix is derived from a finished model-view matrix when the uniforms are
 * set.
 */
#include "render/gles3_matrices.h"

#include <cmath>

namespace gles3 {

Matrix identityMatrix() { return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// The product applies b first, then a: translation(1, 0, 0) x scaling(2, 2, 2) takes x = 3 to 7,
// the other order to 8.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix p;
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            const float* bc = b.m + column * 4;
            p.m[column * 4 + row] =
                a.m[row] * bc[0] + a.m[4 + row] * bc[1] + a.m[8 + row] * bc[2] + a.m[12 + row] * bc[3];
        }
    }
    return p;
}

Matrix translation(float x, float y, float z) {
    Matrix t = identityMatrix();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Matrix rotation(float degrees, float x, float y, float z) {
    Matrix r = identityMatrix();
    const float length = std::sqrt(x * x + y * y + z * z);
    // The division below would give NaN for a zero axis, and the formulas after it need a unit
    // one.
    if (length <= 1.0e-4f) return r;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * static_cast<float>(M_PI / 180.0);
    const float s = std::sin(radians), c = std::cos(radians), k = 1.0f - c;
    // For 90 degrees about z, s = 1, c = 0 and k = 1, so m[1] = 1 and m[4] = -1: x turns towards
    // y.
    r.m[0] = k * x * x + c;
    r.m[1] = k * x * y + z * s;
    r.m[2] = k * z * x - y * s;
    r.m[4] = k * x * y - z * s;
    r.m[5] = k * y * y + c;
    r.m[6] = k * y * z + x * s;
    r.m[8] = k * z * x + y * s;
    r.m[9] = k * y * z - x * s;
    r.m[10] = k * z * z + c;
    return r;
}

Matrix scaling(float x, float y, float z) {
    Matrix t = identityMatrix();
    t.m[0] = x;
    t.m[5] = y;
    t.m[10] = z;
    return t;
}

Matrix frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix f{};
    f.m[0] = 2 * nearPlane / (right - left);
    f.m[5] = 2 * nearPlane / (top - bottom);
    f.m[8] = (right + left) / (right - left);
    f.m[9] = (top + bottom) / (top - bottom);
    f.m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    // Puts -z into w for the perspective divide. With planes 1 and 3, m[10] = -2 and m[14] = -3,
    // so z = -1 lands on -1 and z = -3 on 3 / 3 = 1.
    f.m[11] = -1;
    f.m[14] = -(2 * farPlane * nearPlane) / (farPlane - nearPlane);
    return f;
}

void normalMatrix(const Matrix& m, float* out) {
    // a(row, column) of the upper 3 x 3; the inverse transpose is the cofactor matrix / determinant.
    const auto a = [&](int row, int column) { return m.m[column * 4 + row]; };
    float cofactor[3][3];
    for (int row = 0; row < 3; row++) {
        for (int column = 0; column < 3; column++) {
            // Taking the next two rows and columns cyclically builds the cofactor's sign in, so no
            // separate sign factor is needed.
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
            cofactor[row][column] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    }
    const float determinant = a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    // For scaling(2, 1, 1) the determinant is 2 and cofactor[0][0] is 1, so the x entry becomes
    // 0.5.
    const float inverse = determinant != 0 ? 1 / determinant : 0;
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++) out[column * 3 + row] = cofactor[row][column] * inverse;
}

}  // namespace gles3
