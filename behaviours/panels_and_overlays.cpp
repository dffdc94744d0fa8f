// View-anchored panels and overlays. Each anchors its object with a scale of
// k / viewZoom: the near plane lies at 0.1 viewZoom, so an object at a fixed
// anchored depth then covers the same part of the view at any camera zoom.
#include "behaviours/panels_and_overlays.h"

#include "behaviours/catalogue.h"
#include "geometry/mesh_names.h"
#include "geometry/mesh_store.h"
#include "render/render.h"
#include "timeline/views.h"

#include <cmath>

// (key time, value in 1/256); the last key's time is the period.
constexpr CurveKey flashKeys[] = {{-16, 0}, {-8, 192}, {-4, 64}, {0, 272}, {4, 96}, {8, 128}, {16, 0}, {32, 0}};
constexpr CurveKey flashHoldKeys[] = {{-16, 0}, {-8, 192}, {-4, 64}, {0, 272}, {128, 272}};
constexpr CurveKey slideKeys[] = {{0, 512}, {50, 270}, {62, 270}, {300, 270}, {330, 270}, {350, 512}, {1000, 512}};
constexpr CurveKey pairSlideKeys[] = {{362, 512}, {709, -320}, {724, 512}};
constexpr CurveKey pairWobbleKeys[] = {{0, 0}, {78, -28}, {181, 0}};

const Curve flashCurve = makeCurve(flashKeys);
const Curve flashHoldCurve = makeCurve(flashHoldKeys);
const Curve slideCurve = makeCurve(slideKeys);
// The pair's slide and the wobble added to it (read at 16 times the scene time).
const Curve pairSlideCurve = makeCurve(pairSlideKeys);
const Curve pairWobbleCurve = makeCurve(pairWobbleKeys);

namespace {

int clampByte(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// The flashes sit half their own anchored scale in front of the viewer.
void anchorFlash(SceneObject* object, const Curve& curve, float t) {
    object->colour[3] = flashAlpha(curve, t);
    const float k = 64.0f / currentViewZoom();
    anchorToView(k, k, 0.0f, 0.0f, -0.5f * k);
}

}  // namespace

uint8_t flashAlpha(const Curve& curve, float t) {
    // The curve overshoots both ways (272/256 at its peak, below 0 after key 16):
    // the clamp keeps the byte from wrapping.
    return static_cast<uint8_t>(clampByte(static_cast<int>(255.0f * evaluateCurve(curve, t))));
}

float panelPairSlide(uint16_t mesh, float t) {
    float x = evaluateCurve(pairSlideCurve, t) + evaluateCurve(pairWobbleCurve, 16.0f * t);
    if (mesh == Rectangle12) x += 1.5f;
    return x;
}

uint8_t alphaWave(float y, float t) {
    const double wave = 55.0 * std::sin(static_cast<double>(3.0f * y + 0.05f * t));
    return static_cast<uint8_t>(clampByte(60 + static_cast<int>(wave)));
}

void FlashOverlay(SceneObject* object, uint32_t, float t) { anchorFlash(object, flashCurve, t); }

void FlashOverlayHold(SceneObject* object, uint32_t, float t) { anchorFlash(object, flashHoldCurve, t); }

// Two half panels: even objects above the centre, turned upside down; odd ones below.
void SplitPanel(SceneObject* object, uint32_t, float) {
    const bool lower = object->indexInGroup & 1;
    object->position[1] = lower ? -0.44f : 0.44f;
    object->position[2] = 0.0f;
    object->rotation[2] = lower ? 0.0f : 180.0f;
    anchorToView(1.0f / currentViewZoom(), 1.0f / currentViewZoom(), 0.0f, 0.0f, -0.49f);
    object->colour[3] = 128;
}

// Draws by itself (its group has no draw flag), so the texture matrix it loads
// applies to this draw only; it leaves the identity behind for the next object.
void ScrollingPanel(SceneObject* object, uint32_t, float t) {
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    renderScale(1.5f, 1.5f, 1.0f);
    renderTranslate(0.0005f * t, 0.0f, 0.0f);
    renderSelectMatrix(RenderMatrix::ModelView);
    anchorToView(1.0f / currentViewZoom(), 1.0f / currentViewZoom(), 0.0f, 0.0f, -0.6f);
    drawMesh(object->mesh);
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    renderSelectMatrix(RenderMatrix::ModelView);
}

// Far behind everything, enlarged to fill the view.
void BackdropPanel(SceneObject*, uint32_t, float) {
    anchorToView(550.0f / currentViewZoom(), 550.0f / currentViewZoom(), 0.0f, 0.0f, -247.5f);
}

void SlidingPanel(SceneObject*, uint32_t, float t) {
    anchorToView(1.0f / currentViewZoom(), 1.0f / currentViewZoom(), -0.8f * evaluateCurve(slideCurve, t), 0.7f, -0.9f);
}

void SlidingPanelPair(SceneObject* object, uint32_t, float t) {
    anchorToView(1.0f / currentViewZoom(), 1.0f / currentViewZoom(), -0.8f * panelPairSlide(object->mesh, t), 0.0f,
                 -0.9f);
}

// Every object of the group rewrites the same shared alphas; they differ in size
// only, through phase. The mesh draws from the arrays, so the alphas show at once.
void AlphaWavePanel(SceneObject* object, uint32_t, float t) {
    const Mesh& mesh = storeMesh(object->mesh);
    Vertex* vertex = meshVertices(object->mesh);
    for (int k = 0; k < mesh.vertexCount; k++, vertex++) vertex->colour[3] = alphaWave(vertex->position[1], t);
    const float c = 0.06f * object->phase + 1.0f / currentViewZoom();
    anchorToView(1.25f * c, c, 0.0f, 0.0f, -0.5f);
}
