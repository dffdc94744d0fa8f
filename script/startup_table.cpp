#include "script/startup_table.h"

#include "assets/embedded.h"
#include "behaviours/fans_chains_tiles_sparks.h"
#include "behaviours/iso_trail.h"
#include "geometry/field_grid.h"
#include "platform/platform.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "script/production_script.h"
#include "text/text_pages.h"
#include "textures/channels.h"
#include "textures/material.h"
#include "textures/random.h"
#include "timeline/capture.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <cstring>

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

// The start of a run as the scene-instance step leaves it (rewindContent).
struct RunStart {
    uint32_t randomState = 0;
    GridSample* trailSamples = nullptr;  // a copy of the trail grid's samples
    size_t trailSampleCount = 0;
};
RunStart runStart;

size_t sampleCount(const FieldGrid& grid) { return static_cast<size_t>(grid.nx + 1) * (grid.ny + 1) * (grid.nz + 2); }

void instantiateAndMarkRunStart(const ContentOptions&) {
    instantiateScenes(productionScript);
    resetSparkOrbit();  // as in a fresh process, also when start-up runs again in one
    runStart.randomState = randomSequenceState();
    const FieldGrid& trail = sharedFieldGrid(isoTrailGrid);
    runStart.trailSampleCount = sampleCount(trail);
    runStart.trailSamples = static_cast<GridSample*>(platformAllocate(runStart.trailSampleCount * sizeof(GridSample)));
    std::memcpy(runStart.trailSamples, trail.samples, runStart.trailSampleCount * sizeof(GridSample));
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
    {"scene instances", instantiateAndMarkRunStart},
    {"glyph atlas", [](const ContentOptions& o) { if (o.gl) bakeGlyphAtlas(); }},
    // clang-format on
};

}  // namespace

const char* contentStepName(ContentStep step) { return contentBuilders[static_cast<int>(step)].name; }

void buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options) {
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); k++) contentBuilders[k].run(options);
}

void rewindContent() {
    resetSceneInstances(productionScript);
    setRandomSequenceState(runStart.randomState);
    resetSparkOrbit();
    std::memcpy(sharedFieldGrid(isoTrailGrid).samples, runStart.trailSamples,
                runStart.trailSampleCount * sizeof(GridSample));
}

void buildContent(const ContentOptions& options) {
    buildContentSteps(ContentStep::Views, ContentStep::GlyphAtlas, options);
}
