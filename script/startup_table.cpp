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
#include "platform/thread.h"
#include "script/mesh_table.h"
#include "script/production_script.h"
#include "script/texture_descriptors.h"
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

void buildMeshStoreAndArrays(const ContentOptions&) {
    createMeshStore(meshGenerators, meshGeneratorCount);
    allocateVertexBuffer(buildMeshes(meshGenerators, meshGeneratorCount, 0));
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
    buildMeshes(meshGenerators, meshGeneratorCount, 1);
}

// The start of a run as the scene-instance step leaves it (rewindContent).
struct RunStart {
    uint32_t randomState = 0;
    GridSample* trailSamples = nullptr;  // a copy of the trail grid's samples
    size_t trailSampleCount = 0;
};
RunStart runStart;

// The cast applies to the first factor, so the whole product is formed in size_t. A grid of 10 by
// 10 by 10 gives 11 * 11 * 12 = 1452 samples.
size_t sampleCount(const FieldGrid& grid) { return static_cast<size_t>(grid.nx + 1) * (grid.ny + 1) * (grid.nz + 2); }

void instantiateAndMarkRunStart(const ContentOptions&) {
    instantiateScenes(productionScript);
    resetSparkOrbit();  // as in a fresh process, also when start-up runs again in one
    // Read after the instances are built, so any numbers drawn while building them are not drawn
    // again after a rewind.
    runStart.randomState = randomSequenceState();
    const FieldGrid& trail = sharedFieldGrid(isoTrailGrid);
    runStart.trailSampleCount = sampleCount(trail);
    runStart.trailSamples = static_cast<GridSample*>(platformAllocate(runStart.trailSampleCount * sizeof(GridSample)));
    std::memcpy(runStart.trailSamples, trail.samples, runStart.trailSampleCount * sizeof(GridSample));
}

// What a caller step that could not make its GL objects reports; the build stops
// after that step and buildContentSteps returns it.
ContentResult stepFailure = ContentResult::Built;

void buildTextureSlots(const ContentOptions& options) {
    if (options.gl && !buildTextureTable(textureDescriptors)) stepFailure = ContentResult::NoTextureName;
}

void setUpMeshLists(const ContentOptions& options) {
    if (!options.gl) return;
    setUpVertexArrays();
    if (!compileMeshLists()) stepFailure = ContentResult::NoStaticMeshName;
}

enum class Lane : bool { Caller, Worker };

// A row is found by its position alone, so the rows must stay in the order of ContentStep; the
// name is only for display.
struct ContentBuilder {
    const char* name;
    Lane lane;  // Worker: pure computation, needing nothing the caller's steps before it make
    void (*run)(const ContentOptions& options);
};

// The start-up order. The random generator runs through the channels and on into the
// sparks, and the mesh passes fill slots reserved in order: keep this one table.
// The worker's steps touch only geometry, the glyph map and the atlas read-back area
// (material slots only by address), so they can run beside the texture build.
const ContentBuilder contentBuilders[static_cast<int>(ContentStep::Count)] = {
    // clang-format off
    {"views",                         Lane::Caller, [](const ContentOptions&) { createViews(productionScript); }},
    {"texture channels",              Lane::Caller, [](const ContentOptions&) { buildChannels(); }},
    {"texture table",                 Lane::Caller, buildTextureSlots},
    {"lookup tables",                 Lane::Worker, [](const ContentOptions&) { buildLookupTables(); }},
    {"case tables and grids",         Lane::Worker, [](const ContentOptions&) { buildCaseTables(); }},
    {"mesh store and counting pass",  Lane::Worker, buildMeshStoreAndArrays},
    {"glyph boxes, atlas, glyph map", Lane::Worker, allocateGlyphTables},
    {"mesh building pass",            Lane::Worker, buildMeshPass},
    {"vertex arrays, display lists",  Lane::Caller, setUpMeshLists},
    {"production end",                Lane::Caller, [](const ContentOptions&) { computeProductionEnd(productionScript); }},
    {"scene instances",               Lane::Caller, instantiateAndMarkRunStart},
    {"glyph atlas",                   Lane::Caller, [](const ContentOptions& o) { if (o.gl) bakeGlyphAtlas(); }},
    // clang-format on
};

struct StepRange {
    int first, last;
    const ContentOptions* options;
};

// Walks the same range as the caller and picks out the other lane, so between them each step runs
// once.
void runWorkerSteps(void* argument) {
    const StepRange& range = *static_cast<const StepRange*>(argument);
    for (int k = range.first; k <= range.last; k++) {
        if (contentBuilders[k].lane == Lane::Worker) contentBuilders[k].run(*range.options);
    }
}

}  // namespace

// Count is not a valid argument: it equals the table's length and would index past its end.
const char* contentStepName(ContentStep step) { return contentBuilders[static_cast<int>(step)].name; }

ContentResult buildContentSteps(ContentStep first, ContentStep last, const ContentOptions& options) {
    stepFailure = ContentResult::Built;
    const StepRange range{static_cast<int>(first), static_cast<int>(last), &options};
    PlatformWorker* worker = nullptr;
    for (int k = range.first; k <= range.last; k++) {
        if (contentBuilders[k].lane == Lane::Worker) {
            worker = platformStartWorker(runWorkerSteps, const_cast<StepRange*>(&range));
            break;
        }
    }
    bool workerStepsPassed = false;
    for (int k = range.first; k <= range.last; k++) {
        if (contentBuilders[k].lane == Lane::Worker) {
            workerStepsPassed = true;
            continue;
        }
        if (workerStepsPassed && worker) {
            platformFinishWorker(worker);
            worker = nullptr;
        }
        contentBuilders[k].run(options);
        if (stepFailure != ContentResult::Built) break;
    }
    platformFinishWorker(worker);
    return stepFailure;
}

void rewindContent() {
    resetSceneInstances(productionScript);
    // Restored after the instances are reset, so that any draws made by the reset cannot shift the
    // sequence.
    setRandomSequenceState(runStart.randomState);
    resetSparkOrbit();
    std::memcpy(sharedFieldGrid(isoTrailGrid).samples, runStart.trailSamples,
                runStart.trailSampleCount * sizeof(GridSample));
}

ContentResult buildContent(const ContentOptions& options) {
    return buildContentSteps(ContentStep::Views, ContentStep::GlyphAtlas, options);
}
