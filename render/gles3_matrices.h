// The fixed-function matrix steps on the CPU, in float as the GL 1.1 pipeline
// computes them: column-major 4 x 4, each step multiplied onto the right of the top.
#pragma once

namespace gles3 {

struct Matrix {
    float m[16];  // column-major: m[column * 4 + row]
};

Matrix identityMatrix();
// a x b.
Matrix multiply(const Matrix& a, const Matrix& b);
Matrix translation(float x, float y, float z);
// A rotation by degrees about (x, y, z); the identity for an axis shorter than 1e-4.
Matrix rotation(float degrees, float x, float y, float z);
Matrix scaling(float x, float y, float z);
// The perspective frustum, its planes taken as float as the GL 1.1 call takes them.
Matrix frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
// The inverse transpose of m's upper 3 x 3 (column-major, 9 floats): how eye-space
// normals are made, unnormalised as GL 1.1 leaves them without GL_NORMALIZE. A
// singular m gives zeros.
void normalMatrix(const Matrix& m, float* out);

}  // namespace gles3
