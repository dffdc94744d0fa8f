// A test suite that runs on the fresh start-up content: a headless GL context and
// buildContent, once per suite (behaviours draw, anchor and rebuild real meshes).
#pragma once

#include "geometry/field_grid.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "platform/headless/headless.h"
#include "render/render.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "timeline/state.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class StartedContent : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(headlessOpenGl());
        buildContent(ContentOptions{});
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
    void SetUp() override {
        renderSelectMatrix(RenderMatrix::ModelView);
        renderLoadIdentity();
    }
    // Runs behaviour on object with argument at scene time t as the scene draw of a
    // transition's outgoing scene runs it (nothing drawn).
    static void runInOutgoingScene(SceneObject& object, Behaviour behaviour, uint32_t argument, float t) {
        object.behaviour = behaviour;
        object.flags = static_cast<uint16_t>((object.flags & 0xff) | argument << 8);
        SceneDrawContext context;
        context.outgoingScene = true;
        runSceneObject(object, sceneView(1), t, ObjectPass::BehaviourOnly, context);
        EXPECT_FALSE(drawingOutgoingScene()) << "the context holds for the behaviour's call alone";
    }
};

// Everything a mesh rebuild may touch: the mesh record, its index array and vertex
// slots, and a grid's samples (the spare slab included).
struct RebuildState {
    Mesh mesh;
    std::vector<uint32_t> indices;
    std::vector<Vertex> vertices;
    std::vector<GridSample> samples;

    static RebuildState of(int meshNumber, const FieldGrid& grid) {
        const Mesh& m = geometryState.meshStore[meshNumber];
        return RebuildState{
            m,
            {m.indices, m.indices + m.indexCapacity},
            {geometryState.vertexBuffer + m.firstVertex, geometryState.vertexBuffer + m.firstVertex + m.vertexCount},
            {grid.samples, grid.samples + (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 2)}};
    }
    bool operator==(const RebuildState& other) const {
        return std::memcmp(&mesh, &other.mesh, sizeof(Mesh)) == 0 && indices == other.indices &&
               vertices.size() == other.vertices.size() &&
               std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0 &&
               samples.size() == other.samples.size() &&
               std::memcmp(samples.data(), other.samples.data(), samples.size() * sizeof(GridSample)) == 0;
    }
};
