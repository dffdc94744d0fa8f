#include "script/startup_table.h"

#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "script/production_script.h"
#include "text/text_pages.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "timeline/capture.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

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
    buildMeshes(1);
    if (options.gl) compileMeshLists();
}

struct ContentBuilder {
    const char* name;
    void (*run)(const ContentOptions& options);
};

// The start-up order. The random generator runs through the channels and on into the
// sparks, and the mesh passes fill slots reserved in order: keep this one table.
const ContentBuilder contentBuilders[static_cast<int>(ContentStep::Count)] = {
    // clang-format off
    {"views", [](const ContentOptions&) { createViews(productionScript); }},
    {"texture channels", [](const ContentOptions&) { buildChannels(); }},
    {"texture table", [](const ContentOptions& o) { if (o.gl) buildTextureTable(); }},
    {"lookup tables", [](const ContentOptions&) { buildLookupTables(); }},
    {"case tables and grids", [](const ContentOptions&) { buildCaseTables(); }},
    {"mesh store and counting pass", buildMeshStoreAndArrays},
    {"glyph boxes, atlas, glyph map", allocateGlyphTables},
    {"mesh building pass", buildMeshPass},
    {"production end", [](const ContentOptions&) { computeProductionEnd(productionScript); }},
    {"scene instances", [](const ContentOptions&) { instantiateScenes(productionScript); }},
    {"glyph atlas", [](const ContentOptions& o) { if (o.gl) bakeGlyphAtlas(); }},
    // clang-format on
};

}  // namespace

const char* contentStepName(ContentStep step) { return contentBuilders[static_cast<int>(step)].name; }

void buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options) {
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); k++) contentBuilders[k].run(options);
}

void buildContent(const ContentOptions& options) {
    buildContentSteps(ContentStep::Views, ContentStep::GlyphAtlas, options);
}
