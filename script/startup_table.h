// The production's start-up table: every content builder in its fixed order, from
// the views to the glyph atlas. A tool or test that needs only part of the content
// runs a range of it, never its own sequence.
#pragma once

#include <cstdint>

struct ContentOptions {
    bool gl = true;                 // false: no texture upload, no client arrays, no display lists, no atlas
    const uint8_t* font = nullptr;  // a stand-in glyph stream instead of the embedded font
    uint32_t fontSize = 0;
};

// The steps from LookupTables to MeshBuild are pure computation and run on a worker
// thread, beside the steps before them; MeshLists waits for them (see buildContentSteps).
enum class ContentStep {
    Views,         // createViews
    Channels,      // the procedural texture channels (the random generator's first run)
    TextureTable,  // the 42 texture slots, uploaded (skipped without gl)
    LookupTables,  // worker
    CaseTables,    // worker: the polygonizer's case tables and grids
    MeshStore,     // worker: the store, the counting pass, the vertex array
    GlyphTables,   // worker: glyph boxes, the atlas read-back area, the glyph map
    MeshBuild,     // worker: the building pass
    MeshLists,     // the client arrays and the display lists (with gl)
    ProductionEnd,
    SceneInstances,
    GlyphAtlas,  // the glyph atlas baked into slot 29, the window cleared to black (with gl)
    Count,
};

// How a build ended: every step done, or stopped after the step that could not make
// its GL objects (the caller decides what that means to the user).
enum class ContentResult {
    Built,
    NoTextureName,     // the texture table: no texture name could be made
    NoStaticMeshName,  // the display lists: no static mesh name could be made
};

// Every step in order. With gl (the default) a GL context must be current, its
// viewport set to the window (resizeViewport).
ContentResult buildContent(const ContentOptions& options);
// Steps first..last, inclusive. The worker steps of the range run in order on one
// worker thread started at once; the others run in order on the calling thread, and
// each that the table places after a worker step first waits for the worker. All
// are done on return, except the caller's steps after one that fails. A
// platformExit on the worker leaves from the calling thread.
ContentResult buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options);
const char* contentStepName(ContentStep step);

// What frames change and a run from the start finds fresh: the scene objects with
// their behaviours' state, the random sequence where the start-up left it (the
// sparks draw from it), the sparks' launch plane and the trail's grid. Taken when
// the scene instances are built; rewindContent puts it back, so a run that starts
// again draws the frames of the first.
void rewindContent();
