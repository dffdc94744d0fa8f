// Views are expressed only through the scissor box and an off-centre frustum: the
// viewport always covers the whole window, so a view that slides partly off the
// screen keeps its proportions and is simply cut.
#include "timeline/views.h"

#include "platform/platform.h"
#include "render/render.h"
#include "timeline/draw_culling.h"
#include "timeline/model_view.h"
#include "timeline/scenes.h"
#include "timeline/script.h"
#include "timeline/state.h"
#include "platform/check.h"

#include <algorithm>
#include <cmath>

namespace {

// The whole window as a screen rectangle, or the whole parent when read as fractions.
constexpr Rect unitRect = {0, 0, 1, 1};

// Breadth-first over one of the two trees, queued in the views' queueSlot cells
// threaded along the list of all views; visit(q) is called for every view in order.
template <typename FirstOf, typename NextOf, typename Visit>
void walkBreadthFirst(View* start, FirstOf firstOf, NextOf nextOf, Visit visit) {
    View* root = start->root;
    View* head = root->firstView;  // the cell the queue starts in
    View* tail = head;
    head->queueSlot = start;
    tail = tail->nextView;
    // Clearing the cell after the last entry marks the queue's end and hides what an earlier walk
    // left there; tail is null once the whole list is used.
    if (tail) tail->queueSlot = nullptr;
    for (View* cell = head; cell && cell->queueSlot; cell = cell->nextView) {
        View* q = cell->queueSlot;
        visit(q);
        for (View* child = firstOf(q); child; child = nextOf(child)) {
            tail->queueSlot = child;
            tail = tail->nextView;
            if (tail) tail->queueSlot = nullptr;
        }
    }
}

// Maps localRect linearly into the parent's screenRect: a parent spanning 0.5 to 1.0 and a local
// span of 0.25 to 0.75 give 0.625 to 0.875. A hidden parent hides the view, and the walk carries
// that down to every descendant.
void placeInParent(View* q) {
    const View* r = q->parent;
    if (!r->visible) {
        q->visible = 0;
        return;
    }
    const Rect& rs = r->screenRect;
    const float x0 = rs.x0 + (rs.x1 - rs.x0) * q->localRect.x0;
    const float x1 = rs.x0 + (rs.x1 - rs.x0) * q->localRect.x1;
    const float y0 = rs.y0 + (rs.y1 - rs.y0) * q->localRect.y0;
    const float y1 = rs.y0 + (rs.y1 - rs.y0) * q->localRect.y1;
    // Merely touching the parent's edge counts as outside, and so does a rectangle without width
    // or height.
    if (x0 >= rs.x1 || x1 <= rs.x0 || y0 >= rs.y1 || y1 <= rs.y0 || x0 >= x1 || y0 >= y1) {
        q->visible = 0;  // its rectangles keep their old values
        return;
    }
    q->visible = -1;
    q->screenRect = Rect{x0, y0, x1, y1};
    q->clipRect = Rect{std::max(x0, r->clipRect.x0), std::max(y0, r->clipRect.y0), std::min(x1, r->clipRect.x1),
                       std::min(y1, r->clipRect.y1)};
}

// Same mapping as placeInParent but with no cut and no visibility test: a frame may reach past the
// window, and a reversed sub-rectangle gives a reversed frame.
void frameInReference(View* q) {
    const Rect& s = q->reference->frameRect;
    const Rect& sub = q->frameSubRect;
    q->frameRect = Rect{s.x0 + (s.x1 - s.x0) * sub.x0, s.y0 + (s.y1 - s.y0) * sub.y0, s.x0 + (s.x1 - s.x0) * sub.x1,
                        s.y0 + (s.y1 - s.y0) * sub.y1};
}

}  // namespace

// The block has to be zeroed, since links such as a parent's firstChild are read before anything
// here sets them. A scene's parentView must be lower than its own view number, because root is
// copied from the parent.
void createViews(const Script& script) {
    timelineState.views = static_cast<View*>(platformAllocate(viewCount * sizeof(View)));
    View* root = &timelineState.views[0];
    root->clipRect = root->frameRect = root->localRect = root->screenRect = root->frameSubRect = unitRect;
    root->visible = -1;
    root->root = root;
    root->firstView = root;
    root->rig = CameraRig{};
    root->nearDistance = 0.1f;
    root->farDistance = 10000.0f;
    for (int n = 1; n < viewCount; n++) {
        View* view = &timelineState.views[n];
        const SceneDescriptor* scene = script.scenes[n - 1];
        View* parent = &timelineState.views[scene->parentView];
        View* reference = &timelineState.views[scene->referenceView];
        view->parent = parent;
        view->reference = reference;
        view->root = parent->root;
        view->nextSibling = parent->firstChild;
        parent->firstChild = view;
        view->nextDependent = reference->firstDependent;
        reference->firstDependent = view;
        // New views go in at the head, so the root stays last in the list.
        view->nextView = view->root->firstView;
        view->root->firstView = view;
        view->rig = CameraRig{};  // camZoom 1.0; placeDistance 0 until a track draws it
        view->cameraCurve = scene->cameraCurve;
        view->nearDistance = 0.1f;
        view->farDistance = 10000.0f;
        // Comes after the linking: the walks need the view in the list and its parent and
        // reference set.
        placeView(view, unitRect, unitRect);
    }
}

View& sceneView(int n) {
    ISOLINE_ASSERT(n >= 0 && n <= sceneCount, "views are numbered 0 (the root) and 1..sceneCount");
    return timelineState.views[n];
}

// Changes the rig alone; the view's rectangles follow at the next placeSceneView.
void updateCamera(int scene, float x) {
    ISOLINE_ASSERT(scene >= 1 && scene <= sceneCount, "scenes are numbered 1..sceneCount");
    const View& view = timelineState.views[scene];
    if (view.cameraCurve) evaluateCameraKeys(*view.cameraCurve, x, timelineState.views[scene].rig);
}

void placeView(View* view, const Rect& local, const Rect& sub) {
    // The root has no parent or reference for the walks to read.
    if (view == view->root) return;
    view->localRect = Rect{std::min(local.x0, local.x1), std::min(local.y0, local.y1), std::max(local.x0, local.x1),
                           std::max(local.y0, local.y1)};
    view->frameSubRect = sub;
    walkBreadthFirst(
        view, [](View* v) { return v->firstChild; }, [](View* v) { return v->nextSibling; }, placeInParent);
    walkBreadthFirst(
        view, [](View* v) { return v->firstDependent; }, [](View* v) { return v->nextDependent; }, frameInReference);
}

// The size shrinks with distance. With a root camZoom of 1, placeDistance 2 and no offsets, f is
// 0.5 and the centre 0.5, so the view spans 0 to 1 and its frame 0.1 to 0.9 across. At distance 4
// the view spans 0.25 to 0.75.
void placeSceneView(View* view) {
    const View* root = view->root;
    const CameraRig& rig = view->rig;
    // Keeps the divisor at the root's near distance or more, so a placeDistance of 0 gives a very
    // large view and no division by zero.
    const float d = rig.placeDistance > root->nearDistance ? rig.placeDistance : root->nearDistance;
    const float f = root->rig.camZoom / d;
    const float g = 0.5f * (root->frameRect.x1 - root->frameRect.x0) + f * rig.placeOffsetX;
    const float h = 0.5f * (root->frameRect.y1 - root->frameRect.y0) + f * rig.placeOffsetY;
    placeView(view, Rect{g - f, h - f, g + f, h + f}, Rect{g - 0.8f * f, h - f, g + 0.8f * f, h + f});
}

bool setupView(int n) {
    View* view = &timelineState.views[n];
    placeSceneView(view);
    if (!view->visible) return false;
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    if (!setScissor(view->clipRect)) {
        renderSelectMatrix(RenderMatrix::ModelView);  // callers go on with the model-view matrix current
        return false;
    }
    const CameraRig& rig = view->rig;
    // Must precede the camera calls, as it resets the model-view matrix to the identity.
    setProjection(view, view->nearDistance, view->farDistance, rig.camZoom);
    modelViewRotate(rig.camRoll, 0.0f, 0.0f, -1.0f);
    modelViewRotate(rig.camPitch, 1.0f, 0.0f, 0.0f);
    modelViewRotate(rig.camYaw, 0.0f, 1.0f, 0.0f);
    // camZ is not negated, so the eye stands at (camX, camY, -camZ).
    modelViewTranslate(-rig.camX, -rig.camY, rig.camZ);
    return true;
}

// Has to apply the same tests as setupView, or stepped and drawn frames would disagree. The
// rectangles are updated here too; the box itself is dropped.
bool placeAndCheckView(int n) {
    View* view = &timelineState.views[n];
    placeSceneView(view);
    ScissorBox box;
    return view->visible && scissorBox(view->clipRect, timelineState.windowWidth, timelineState.windowHeight, &box);
}

// Widens the standard frustum, which spans -n to n over the frame, until it covers the whole
// window. A frame from 0.25 to 0.75 across gives left -2n and right 2n. Zoom moves the near plane
// and leaves the sides, so a full frame sees 90 degrees at zoom 1 and about 53 at zoom 2.
Frustum viewFrustum(const Rect& frame, float nearDistance, float farDistance, float zoom) {
    float w = frame.x1 - frame.x0;
    // Just an exact zero is replaced; a negative width stays and mirrors the picture.
    if (w == 0) w = 0.00001f;
    float h = frame.y1 - frame.y0;
    if (h == 0) h = 0.00001f;
    const float l = -frame.x0 / w, r = (1 - frame.x0) / w;
    // Top and bottom come from y1 because window y runs down and the frustum's runs up.
    const float b = (frame.y1 - 1) / h, t = frame.y1 / h;
    const float n = nearDistance > 0.00001f ? nearDistance : 0.00001f;
    return Frustum{2 * n * (l - 0.5f), 2 * n * (r - 0.5f), 2 * n * (b - 0.5f),
                   2 * n * (t - 0.5f), n * zoom,           farDistance};
}

void setProjection(const View* view, float nearDistance, float farDistance, float zoom) {
    renderSelectMatrix(RenderMatrix::Projection);
    renderLoadIdentity();
    const Frustum f = viewFrustum(view->frameRect, nearDistance, farDistance, zoom);
    timelineState.viewZoom = zoom;
    renderFrustum(f.left, f.right, f.bottom, f.top, f.nearPlane, f.farPlane);
    // The frustum's matrix, kept for the draw culling (column-major).
    double* p = timelineState.tracked.projection;
    // These terms must match the matrix renderFrustum loads, or culling would test against a
    // different view from the one drawn.
    const double l = f.left, r = f.right, b = f.bottom, t = f.top, n = f.nearPlane, d = f.farPlane;
    for (int k = 0; k < 16; k++) p[k] = 0;
    p[0] = 2 * n / (r - l);
    p[5] = 2 * n / (t - b);
    p[8] = (r + l) / (r - l);
    p[9] = (t + b) / (t - b);
    p[10] = -(d + n) / (d - n);
    p[11] = -1;
    p[14] = -2 * d * n / (d - n);
    renderSelectMatrix(RenderMatrix::ModelView);
    timelineState.tracked.depth = 0;
    modelViewLoadIdentity();
}

// In a 640x480 window, (0.25, 0, 0.75, 0.5) becomes x 160, y 240, 320 wide and 240 high, with y
// flipped to run up. Views sharing an edge get the same truncated pixel there, so they neither
// overlap nor leave a gap.
bool scissorBox(const Rect& rect, int width, int height, ScissorBox* box) {
    int px0 = static_cast<int>(width * rect.x0), px1 = static_cast<int>(width * rect.x1);
    if (px0 > px1) std::swap(px0, px1);
    int py0 = static_cast<int>(height * (1 - rect.y1)), py1 = static_cast<int>(height * (1 - rect.y0));
    if (py0 > py1) std::swap(py0, py1);
    // Rejects a box that truncates to no pixels, even if its rectangle has some area. A box partly
    // off the window passes uncut, and a window size of 0 rejects everything.
    if (px0 >= width || py0 >= height || px1 < 1 || py1 < 1 || px0 == px1 || py0 == py1) return false;
    *box = ScissorBox{px0, py0, px1 - px0, py1 - py0};
    return true;
}

bool glyphAtlasFits(int width, int height) {
    // The atlas square reaches 128 across and 48 + 128 up: a smaller window would
    // read back pixels outside itself and bake garbage into every tile.
    return width >= 128 && height >= 176;
}

// GL gets the box shifted to the picture's place in the drawable, while setVisibleBox gets it
// relative to the picture. On false the previous scissor stays in force.
bool setScissor(const Rect& rect) {
    ScissorBox box;
    if (!scissorBox(rect, timelineState.windowWidth, timelineState.windowHeight, &box)) return false;
    renderScissor(timelineState.pictureX + box.x, timelineState.pictureY + box.y, box.width, box.height);
    setVisibleBox(box.x, box.y, box.width, box.height);
    return true;
}

float currentViewZoom() { return timelineState.viewZoom; }

void resizeViewport(int width, int height) { placePicture(0, 0, width, height); }

void placePicture(int x, int y, int width, int height) {
    renderViewport(x, y, width, height);
    timelineState.pictureX = x;
    timelineState.pictureY = y;
    timelineState.windowWidth = width;
    timelineState.windowHeight = height;
}

void restorePictureViewport() {
    renderViewport(timelineState.pictureX, timelineState.pictureY, timelineState.windowWidth,
                   timelineState.windowHeight);
}

int windowWidth() { return timelineState.windowWidth; }

int windowHeight() { return timelineState.windowHeight; }

void clearView() {
    // Over the whole window nothing owed matters any more; else it is drawn first.
    if (renderIsEnabled(RenderSwitch::ScissorTest))
        settleBackdropDepth();
    else
        forgetBackdropDepth();
    // GL skips the depth buffer in a clear while depth writes are off, so this must come first;
    // the writes stay on afterwards.
    renderDepthWrites(true);
    renderClear(RenderColourBuffer | RenderDepthBuffer);
}
