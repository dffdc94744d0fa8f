// The program's entry, start-up and frame.
#pragma once

#include <cstdint>

// Asks the full-screen question, opens the window, builds everything, starts the
// music and runs the busy loop; returns the process exit status: 1 when the window
// cannot be made, else the word parameter of the last message the loop took. After a
// quit message that is its exit code (0 from closing the window or a full-screen click).
// After Escape (still held when the loop tests it, after the frame) it is 27, Escape's
// key code, when Escape's key-down was the last message waiting; a message taken after
// it in the same batch gives its own instead (another key's code, 1 for a click in a
// window, 0 for a mouse movement). Start-up failures and the production's end end the
// process themselves and never return here.
int runProduction();
// Sets the fixed render state and builds all content, then starts the clock.
void startUp();

struct ContentOptions {
    bool gl = true;                  // false: no texture upload, no client arrays, no display lists
    const uint8_t* font = nullptr;   // a stand-in glyph stream instead of the embedded font
    uint32_t fontSize = 0;
};
// Every content builder in the start-up order, from the views to the scene
// instances. With gl (the default) a GL context must be current.
void buildContent(const ContentOptions& options);

// The start-up builders in their order; a tool or test that needs only part of the
// content runs a range of them, never its own sequence.
enum class ContentStep {
    Views,           // createViews
    Channels,        // the procedural texture channels (the random generator's first run)
    TextureTable,    // the 42 texture slots, uploaded (skipped without gl)
    LookupTables,
    CaseTables,      // the polygonizer's case tables and grids
    MeshStore,       // the store, the counting pass, the vertex array (client arrays with gl)
    GlyphTables,     // glyph boxes, the atlas read-back area, the glyph map
    MeshBuild,       // the building pass (display lists with gl)
    ProductionEnd,
    SceneInstances,
    Count,
};
void buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options);
const char* contentStepName(ContentStep step);
// One frame at production time t (clock units); ends the process at the end.
void renderFrame(float t);
