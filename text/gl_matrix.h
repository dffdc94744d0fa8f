// A model-view matrix built by the fixed-function steps in single precision, each
// product and sum in the order the GL implementation makes it: glLoadMatrixf of
// the result loads the very matrix that glTranslatef, glScalef and glRotatef (about
// a coordinate axis) would have left, bit for bit. One load then stands for a push,
// the steps and a pop. (The build never fuses a multiply and an add.)
#pragma once

struct GlMatrix {
    float m[16];  // column-major, as GL stores it

    // m = m x translation / scaling / rotation (degrees, about +x or +z).
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateX(float degrees);
    void rotateZ(float degrees);
};
