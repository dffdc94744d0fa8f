// The timeline's mutable state: one record, private to this folder (other folders
// use the functions of the public headers). All of it belongs to the main thread
// (the audio thread touches only music/); start-up's mesh worker allocates the atlas
// read-back area before the main thread uses it. The scene objects here also carry the
// behaviours' own per-object state (SceneObject::started and state).
#pragma once

#include "timeline/scenes.h"
#include "timeline/views.h"

#include <cstddef>
#include <cstdint>

struct Mesh;

// An area draws can reach: x, y, width, height in pixels of the viewport, whose size follows.
struct VisibleBox {
    int x, y, width, height;
    int viewportWidth, viewportHeight;
};

// A mesh's bounding box in object space; known: 0 not yet taken, 1 taken, 2 empty mesh.
struct MeshBounds {
    float lo[3], hi[3];
    int known;
};

// The depth pass of a backdrop drawn as a clear, still owed (draw_culling.h).
struct OwedBackdrop {
    bool owed;
    bool inCapture;  // drawn into the open capture square (else through the view's scissor box)
    uint16_t mesh;
    float modelView[16], projection[16];
    int scissor[4];       // GL window pixels
    double nearestDepth;  // normalised device depth of the quad's nearest vertex
};

// The matrices and switches the scene draw set, as it set them (model_view.h): the
// draw culling reads these instead of asking GL while trusted is set.
struct TrackedMatrices {
    static constexpr int stackSize = 8;  // model-view entries; the scene draw nests 3 deep at most
    bool trusted;                        // a scene is being drawn and every change went through model_view.h
    bool scissorTest;                    // GL_SCISSOR_TEST, while trusted
    bool texturing;                      // GL_TEXTURE_2D, while trusted
    int depth;                           // modelView[depth] is the current matrix, 0..stackSize - 1
    double projection[16];               // column-major, as GL stores them
    double modelView[stackSize][16];
};

struct TimelineState {
    // --- Filled once at start-up, read-only afterwards.
    float productionEnd = 0.0f;  // clock units: 4 x the start of track 0's end entry; 0 until computeProductionEnd

    // --- Changes while frames are drawn. The arrays are allocated at start-up and
    // never move; their contents change.
    // viewCount views: views[n] belongs to scene n, views[0] is the root; the tracks
    // place them and their cameras every frame.
    View* views = nullptr;
    SceneInstances* sceneInstances = nullptr;  // [n - 1] for scene n; behaviours write their objects every frame
    size_t sceneInstanceBytes = 0;             // the one block sceneInstances heads: records, then objects
    float viewZoom = 0.0f;                     // camZoom of the most recent setProjection (the scene being drawn)
    // Only while a behaviour runs (runSceneObject, stepScene): its scene draw's
    // outgoingScene, for drawingOutgoingScene; false otherwise.
    bool behaviourInOutgoingScene = false;
    bool captureOpen = false;               // a capture square is being drawn into
    bool glyphAtlasDone = false;            // bakeGlyphAtlas has filled slot 29 (once per run)
    uint8_t* atlasReadbackImage = nullptr;  // 128 x 128 RGBA: the atlas square as read back, once per glyph
    uint8_t* atlasTileImage = nullptr;      // 32 x 32 RGBA: one glyph's atlas tile; right after atlasReadbackImage
    int windowWidth = 0;                    // pixels, as last passed to the viewport (the window's drawable)
    int windowHeight = 0;                   //   or the picture's part of it (placePicture)
    int pictureX = 0;                       // GL window pixels from the drawable's left to the picture's
    int pictureY = 0;                       // ... and from its bottom; 0 unless placePicture moved it
    VisibleBox scissorBox = {};             // the current view's scissor box (setScissor)
    VisibleBox captureBox = {};             // the open capture's square, in its own viewport
    int captureX = 0, captureY = 0;         // GL window pixels of the capture square's corner
    MeshBounds* meshBounds = nullptr;       // storeMeshCount() entries, taken as display-list meshes are drawn
    const Mesh* meshBoundsStore = nullptr;  // ... of this mesh store
    int meshBoundsCount = 0;                // ... with this many meshes
    OwedBackdrop owedBackdrop = {};         // a backdrop's depth pass not drawn yet
    TrackedMatrices tracked = {};           // the scene draw's matrices, kept beside GL's
    SceneDrawObserver sceneDrawObserver = nullptr;  // profiling only: told where each scene draw and object starts
};
extern TimelineState timelineState;
