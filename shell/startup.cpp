// Start-up: the fixed render state and a black screen, then every builder in
// its fixed order, then the clock.
#include "shell/production.h"

#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "shell/clock.h"
#include "shell/state.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/text_pages.h"
#include "timeline/capture.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <GL/gl.h>

namespace {

void setFixedRenderState() {
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    // Generation stays off: materials switch it on for sphere-mapped passes.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platformSwapBuffers(shellState.device);  // black while the content is built
}

}  // namespace

namespace {

void buildMeshStoreAndArrays(const ContentOptions& options) {
    createMeshStore();
    const int slots = buildMeshes(0);
    if (options.gl) {
        setUpVertexArrays(slots);
    } else {
        allocateVertexBuffer(slots);
    }
}

void allocateGlyphTables(const ContentOptions&) {
    allocateGlyphBoxes();
    allocateAtlasReadback();
    buildGlyphMap();
}

void buildMeshPass(const ContentOptions& options) {
    EmbeddedAsset font = assetFont();
    if (options.font) font = EmbeddedAsset{options.font, options.fontSize};
    setGlyphFont(font.data, font.size);
    buildMeshes(1, options.gl ? MeshLists::Compile : MeshLists::Skip);
}

struct ContentBuilder {
    const char* name;
    void (*run)(const ContentOptions& options);
};

// The start-up order. The random generator runs through the channels and on into the
// sparks, and the mesh passes fill slots reserved in order: keep this one table.
const ContentBuilder contentBuilders[static_cast<int>(ContentStep::Count)] = {
    {"views", [](const ContentOptions&) { createViews(); }},
    {"texture channels", [](const ContentOptions&) { buildChannels(); }},
    {"texture table", [](const ContentOptions& o) { if (o.gl) buildTextureTable(); }},
    {"lookup tables", [](const ContentOptions&) { buildLookupTables(); }},
    {"case tables and grids", [](const ContentOptions&) { buildCaseTables(); }},
    {"mesh store and counting pass", buildMeshStoreAndArrays},
    {"glyph boxes, atlas, glyph map", allocateGlyphTables},
    {"mesh building pass", buildMeshPass},
    {"production end", [](const ContentOptions&) { computeProductionEnd(); }},
    {"scene instances", [](const ContentOptions&) { instantiateScenes(); }},
};

}  // namespace

const char* contentStepName(ContentStep step) {
    return contentBuilders[static_cast<int>(step)].name;
}

void buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options) {
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); k++) contentBuilders[k].run(options);
}

void buildContent(const ContentOptions& options) {
    buildContentSteps(ContentStep::Views, ContentStep::SceneInstances, options);
}

void startUp() {
    setFixedRenderState();
    buildContent(ContentOptions{});
    clockStart = clockNow();
}
