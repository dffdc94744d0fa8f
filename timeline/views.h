// Views: each scene is seen through a rectangle of the window with its own scissor,
// off-centre frustum and camera, placed in a parent view and projected through a
// reference view. Coordinates are normalised window units: (0, 0) top-left,
// (1, 1) bottom-right, y downwards.
#pragma once

#include "timeline/curves.h"

struct Script;

struct Rect {
    float x0, y0, x1, y1;
};

struct View {
    Rect clipRect;   // screenRect cut by the parent's clipRect: the scissor
    Rect frameRect;  // window area the view's standard frustum maps onto
    View* root;
    int visible;        // -1 visible, 0 hidden
    Rect localRect;     // fractions of the parent's screenRect, sorted
    Rect screenRect;    // window coordinates
    Rect frameSubRect;  // fractions of the reference's frameRect, unsorted
    View* firstView;    // root only: head of the list of all views
    View* nextView;
    View* queueSlot;                                   // scratch for the breadth-first walks
    View *parent, *firstChild, *nextSibling;           // placement tree
    View *reference, *firstDependent, *nextDependent;  // projection tree
    CameraRig rig;
    const CameraCurve* cameraCurve;  // the scene's camera path, or null for a fixed camera (root: null)
    float nearDistance;              // 0.1
    float farDistance;               // 10000.0
};

constexpr int viewCount = 15;  // the root (0) and one per scene (1..14)
// Allocates and links the 15 views from the script's scenes and places every scene's
// view at rest (status 1 if memory runs out).
void createViews(const Script& script);
// View n: 0 the root, 1..14 scene n's. Valid after createViews.
View& sceneView(int n);
// Evaluates scene n's camera curve (1..14) at x clock units into view n's rig; a
// scene without a camera curve keeps its camera.
void updateCamera(int scene, float x);
// Sets a view's local rectangle and frame sub-rectangle and recomputes it and every
// view below it in both trees, breadth-first. The root is never placed.
void placeView(View* view, const Rect& local, const Rect& sub);
// Turns the view's rig placement (offsets, distance) into a placeView call.
void placeSceneView(View* view);
// Prepares GL for drawing scene n through view n: placement, scissor, projection,
// camera. False when the view is hidden or its scissor is empty (draw nothing).
bool setupView(int n);
// The same placement and the same answer without GL: whether scene n would be drawn.
bool placeAndCheckView(int n);
// Loads the off-centre frustum of the view's frameRect; sets viewZoom; leaves the
// model-view matrix current and the identity.
void setProjection(const View* view, float nearDistance, float farDistance, float zoom);
// camZoom of the most recent setProjection: the scene being drawn.
float currentViewZoom();
// Sets the scissor box from a normalised rectangle; false when it is empty or off
// the window.
bool setScissor(const Rect& rect);
// Sets the GL viewport to (0, 0, width, height), the window's drawable, and
// remembers the size: scissor boxes and captures are cut from it.
void resizeViewport(int width, int height);
// The picture in a part of the drawable: the viewport is (x, y, width, height) in GL
// window pixels (y up), and scissor boxes are cut from that area; the picture's
// size stands for the window's everywhere else. resizeViewport is the picture at (0, 0).
void placePicture(int x, int y, int width, int height);
// Sets the viewport back to the picture after drawing into another part of the drawable.
void restorePictureViewport();
// The picture's size last given to resizeViewport or placePicture, in pixels (0 before the first).
int windowWidth();
int windowHeight();
// Depth writes on, then clears colour and depth.
void clearView();

// Pure arithmetic behind setScissor and setProjection, for tests and the inspector.
struct ScissorBox {
    int x, y, width, height;
};
// False when empty or off the window; else the box in GL window pixels.
bool scissorBox(const Rect& rect, int windowWidth, int windowHeight, ScissorBox* box);
struct Frustum {
    float left, right, bottom, top, nearPlane, farPlane;
};
Frustum viewFrustum(const Rect& frameRect, float nearDistance, float farDistance, float zoom);
// Whether the glyph atlas square (128 wide, 176 up from the bottom) fits the window.
bool glyphAtlasFits(int windowWidth, int windowHeight);
