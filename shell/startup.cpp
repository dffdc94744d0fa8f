// Start-up: the fixed render state and a black screen, then every builder in
// its fixed order, then the clock.
#include "shell/production.h"

#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "shell/clock.h"
#include "shell/shell_state.h"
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
    platformSwapBuffers(shell.device);  // black while the content is built
}

}  // namespace

void buildContent(const ContentOptions& options) {
    createViews();
    buildChannels();
    if (options.gl) buildTextureTable();
    buildLookupTables();
    buildCaseTables();
    createMeshStore();
    const int slots = buildMeshes(0);
    if (options.gl) {
        setUpVertexArrays(slots);
    } else {
        allocateVertexBuffer(slots);
    }
    allocateGlyphBoxes();
    allocateAtlasReadback();
    buildGlyphMap();
    EmbeddedAsset font = assetFont();
    if (options.font) font = EmbeddedAsset{options.font, options.fontSize};
    setGlyphFont(font.data, font.size);
    buildMeshes(1, options.gl ? MeshLists::Compile : MeshLists::Skip);
    computeProductionEnd();
    instantiateScenes();
}

void startUp() {
    setFixedRenderState();
    buildContent(ContentOptions{});
    clockStart = clockNow();
}
