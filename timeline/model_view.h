// The model-view matrix as the scene draw sets it, kept beside the render layer's: a
// scene's draws are tested against the view (draw_culling.h) from this copy, without
// asking the layer. Each call makes the render call of its name and the same step on
// the copy (in double precision: the culling's margins are far above the difference
// from the layer's floats).
// The copy is trusted only while a scene is drawn (drawScene, from its view's set-up
// on), where every model-view change goes through these calls; anywhere else the
// culling reads the layer's matrices.
#pragma once

// renderPushMatrix / renderPopMatrix of the model-view stack.
void modelViewPush();
void modelViewPop();
// renderLoadIdentity, renderTranslate, renderRotate (degrees about the axis x, y, z), renderScale.
void modelViewLoadIdentity();
void modelViewTranslate(float x, float y, float z);
void modelViewRotate(float degrees, float x, float y, float z);
void modelViewScale(float x, float y, float z);

// out = a x b of 4 x 4 matrices stored column-major, as the render layer stores them (out apart
// from a and b).
void multiplyMatrices(const double* a, const double* b, double* out);
