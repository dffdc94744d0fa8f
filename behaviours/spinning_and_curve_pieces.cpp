// Spinning and curve-driven objects. Each draw recomputes the pose (and colour) from
// the scene time alone; nothing is kept between draws.
#include "behaviours/spinning_and_curve_pieces.h"

#include "geometry/mesh_names.h"
#include "render/render.h"
#include "timeline/views.h"

#include <cmath>

namespace {

constexpr CurveKey pieceSlideX1Keys[] = {{75, 250}, {82, 0}, {85, 0}, {90, 0}, {113, -110}, {500, -110}};
constexpr CurveKey pieceSlideZ1Keys[] = {{0, 30}, {12, 30}, {15, 30}, {90, 30}, {113, 0}, {500, 0}};
constexpr CurveKey pieceSlideX2Keys[] = {{90, -64}, {115, 115}, {128, 115}, {590, 115}};
constexpr CurveKey pieceTurn2Keys[] = {{90, 128}, {115, 0}, {128, 0}, {590, 0}};
constexpr CurveKey pieceSlideZ2Keys[] = {{90, 80}, {115, 0}, {128, 0}, {590, 0}};
constexpr CurveKey pieceTurn3Keys[] = {{90, 256}, {140, 0}, {153, 0}, {1590, 0}};
constexpr CurveKey pieceSlideZ3Keys[] = {{90, 80}, {115, 0}, {128, 0}, {1590, 0}};
constexpr CurveKey tumbleKeys[] = {{0, 0}, {22, 64}, {33, 256}, {45, 64}, {67, 128}, {90, 0}};

// The time shift of CurvePiece's anchored copy, in hundredths: it replays the
// assembly 14.48 seconds later, in front of the viewer.
constexpr float anchoredPieceDelay = 1448.0f;

}  // namespace

// The keyframe curves behind CurvePiece and CurveTumble (values in 1/256;
// evaluateCurve returns value / 256). Rectangle0 and 1: slide in x and z, period 500
// script units.
const Curve pieceSlideX1 = makeCurve(pieceSlideX1Keys);
const Curve pieceSlideZ1 = makeCurve(pieceSlideZ1Keys);
// Rectangle2 and 3: slide in x and z and a half turn (x 180 degrees), period 590.
const Curve pieceSlideX2 = makeCurve(pieceSlideX2Keys);
const Curve pieceTurn2 = makeCurve(pieceTurn2Keys);
const Curve pieceSlideZ2 = makeCurve(pieceSlideZ2Keys);
// Rectangle4 and 5: a whole turn (x 180 degrees) and a slide in z, period 1590.
const Curve pieceTurn3 = makeCurve(pieceTurn3Keys);
const Curve pieceSlideZ3 = makeCurve(pieceSlideZ3Keys);
// CurveTumble's three angles, read at three offsets; period 90 (360 hundredths).
const Curve tumbleCurve = makeCurve(tumbleKeys);

// Rates staggered by phase: the k-th of n objects turns ahead of the one before
// and is a little larger. A non-zero argument also tints the object and drifts its
// texture; the renderer resets the texture matrix before the next object.
void PhasedSpin(SceneObject* object, uint32_t argument, float t) {
    const float phase = object->phase;
    object->rotation[1] = 10.0f * phase + 0.5f * t;
    object->rotation[2] = 30.0f * phase + 0.4f * t;
    const float s = 0.5f * phase + 1.0f;
    object->scale[0] = object->scale[1] = object->scale[2] = s;
    if (argument == 0) return;
    object->colour[3] = 255;
    object->colour[0] = 32;
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    renderTranslate((phase - 0.5f) * t * 0.005f, phase * t * 0.0058f, 0.0f);
    renderSelectMatrix(RenderMatrix::ModelView);
}

// Six pieces of an assembled shape, paired by mesh (Rectangle0/1, 2/3, 4/5):
// both meshes of a pair move alike, the odd one also pulses in alpha (153..255).
// Argument 1 replays the motion anchoredPieceDelay later, anchored to the viewer.
void CurvePiece(SceneObject* object, uint32_t argument, float t) {
    if (argument == 1) t -= anchoredPieceDelay;
    switch (object->mesh) {
        case Rectangle0:
        case Rectangle1:
            object->position[0] = evaluateCurve(pieceSlideX1, t);
            object->rotation[0] = 0.0f;
            object->position[2] = evaluateCurve(pieceSlideZ1, t);
            break;
        case Rectangle2:
        case Rectangle3: {
            object->position[0] = evaluateCurve(pieceSlideX2, t);
            const float turn = 180.0f * evaluateCurve(pieceTurn2, t);
            object->rotation[0] = turn;
            object->rotation[2] = turn;
            object->position[2] = evaluateCurve(pieceSlideZ2, t);
            break;
        }
        case Rectangle4:
        case Rectangle5:
            object->rotation[2] = 180.0f * evaluateCurve(pieceTurn3, t);
            object->position[2] = evaluateCurve(pieceSlideZ3, t);
            break;
        default: break;
    }
    if (object->mesh == Rectangle1 || object->mesh == Rectangle3 || object->mesh == Rectangle5) {
        const double pulse = 0.2f * std::cos(static_cast<double>(0.08f * t)) + 0.8f;
        object->colour[3] = static_cast<uint8_t>(static_cast<int>(pulse * 255.0f));
    }
    if (argument == 1) anchorToView(1.0f / currentViewZoom(), 1.0f / currentViewZoom(), 0.0f, 0.0f, -0.4f);
}

// Circles the scene centre once every 2 pi x 100 hundredths at radius 0.5, while one
// curve read at t, t + 181 and t - 181 turns it about its three axes.
void CurveTumble(SceneObject* object, uint32_t, float t) {
    object->position[0] = 0.5f * static_cast<float>(std::cos(static_cast<double>(0.01f * t)));
    object->position[1] = 0.75f;
    object->position[2] = 0.5f * static_cast<float>(std::sin(static_cast<double>(0.01f * t)));
    object->rotation[0] = 180.0f * evaluateCurve(tumbleCurve, t);
    object->rotation[1] = 90.0f * evaluateCurve(tumbleCurve, t + 181.0f);
    object->rotation[2] = 90.0f * evaluateCurve(tumbleCurve, t - 181.0f);
}

// Fixed in place and heading, nodding +-10 degrees; position.y is not written.
void Swing(SceneObject* object, uint32_t, float t) {
    object->position[0] = 1.8f;
    object->position[2] = 2.5f;
    object->rotation[0] = -16.0f;
    object->rotation[1] = 10.0f * static_cast<float>(std::sin(static_cast<double>(0.02f * t)));
}
