// Client arrays, material passes and display lists on a real headless GL context.
#define GL_GLEXT_PROTOTYPES
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "shell/production.h"
#include "script/startup_table.h"
#include "platform/headless/headless.h"
#include "textures/state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// One mesh, a quad over the whole viewport (identity matrices), in a store of its own.
class MaterialChain : public ::testing::Test {
protected:
    // The context comes first because the calls after it issue GL commands, and the buffer is
    // allocated before setUpVertexArrays so that the array pointers can aim at it. The buffer,
    // store and texture table are global, so each test starts by setting them again rather than
    // relying on what the last one left.
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(64, 64));
        allocateVertexBuffer(4);
        setUpVertexArrays();
        // With identity matrices, -1 to 1 spans the whole viewport. The corners run bottom left,
        // bottom right, top left, top right, so the indices 2 0 3 and 3 0 1 split the square along
        // the diagonal from 0 to 3 without overlap.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int k = 0; k < 4; k++) {
            geometryState.vertexBuffer[k].position[0] = corners[k][0];
            geometryState.vertexBuffer[k].position[1] = corners[k][1];
        }
        // Static, because geometryState keeps pointers to the store and its indices after SetUp
        // returns. Assigning Mesh{} below clears the material or index count that an earlier test
        // set.
        static Mesh store[1];
        static uint32_t indices[6] = {2, 0, 3, 3, 0, 1};
        store[0] = Mesh{};
        store[0].indices = indices;
        store[0].indexCount = 6;
        store[0].indexCapacity = 6;
        store[0].vertexCount = 4;
        geometryState.meshStore = store;
        geometryState.meshStoreCount = 1;
        // Each slot gets a texture name of its own, so the name bound after a draw tells which
        // slot was applied last.
        for (Material& m : textureState.textureTable) {
            glGenTextures(1, &m.texture);
            m.flags = 0;
        }
        // Passes of a chain cover the same pixels at the same depth. With the depth test on, a
        // later pass could be rejected and the sample count would no longer be a multiple of one
        // pass.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override { headlessCloseGl(); }

    // Samples drawn by drawMesh(0): 64 * 64 per pass.
    GLuint drawnSamples() {
        return samplesDrawnBy([] { drawMesh(0); });
    }
    template <typename Draw>
    static GLuint samplesDrawnBy(Draw draw) {
        // The query counts the samples that pass between begin and end, so draw must run inside
        // that pair. Asking for GL_QUERY_RESULT waits until the count is ready, and no glFinish is
        // needed.
        GLuint query = 0, samples = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        draw();
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        glDeleteQueries(1, &query);
        return samples;
    }
    static GLint boundTexture() {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }
};

// One pass over the 64 x 64 viewport gives 4096 samples, so two passes give 8192 and three give
// 12288.
constexpr GLuint pass = 64 * 64;

TEST_F(MaterialChain, NoMaterialDrawsOnceAndChangesNothing) {
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_FALSE);
    EXPECT_EQ(drawnSamples(), pass);
    EXPECT_EQ(boundTexture(), 0);
    // Both variables start at the opposite of the expected value, so a query that writes nothing
    // fails the test.
    GLint source = 0, depthWrites = 1;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(depthWrites, GL_FALSE);
}

// The sample count gives the number of passes and the bound texture gives the slot where the chain
// ended. Both are needed: 5 then 6 and 5 then 32 each draw 8192 samples and differ only in the
// last texture.
TEST_F(MaterialChain, ChainsFollowNextPassAndRgbRedirects) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint32_t>> flags;  // slot, flags
        int first;
        GLuint passes;
        int lastSlot;
    } cases[] = {
        {"plain material", {}, 5, 1, 5},
        {"next pass", {{5, MAT_NEXT_PASS}}, 5, 2, 6},
        {"next pass to slot 32", {{5, MAT_NEXT_PASS | MAT_RGB}}, 5, 2, 32},
        {"three passes", {{5, MAT_NEXT_PASS}, {6, MAT_NEXT_PASS}}, 5, 3, 7},
        {"rgb alone ends the chain", {{5, MAT_RGB}}, 5, 1, 5},
        {"the last slot cannot chain past the table", {{41, MAT_NEXT_PASS}}, 41, 1, 41},
    };
    for (const Case& c : cases) {
        // Flags set for one case would otherwise lengthen the chains of the next.
        for (Material& m : textureState.textureTable) m.flags = 0;
        for (const auto& [slot, flags] : c.flags) textureState.textureTable[slot].flags = flags;
        geometryState.meshStore[0].material = &textureState.textureTable[c.first];
        EXPECT_EQ(drawnSamples(), c.passes * pass) << c.what;
        EXPECT_EQ(boundTexture(), static_cast<GLint>(textureState.textureTable[c.lastSlot].texture)) << c.what;
    }
}

// The bound texture must be that of slot 6, not 5, which shows that the whole chain is walked even
// with no indices to draw.
TEST_F(MaterialChain, EmptyMeshAppliesItsMaterialButDrawsNothing) {
    textureState.textureTable[5].flags = MAT_NEXT_PASS;
    geometryState.meshStore[0].material = &textureState.textureTable[5];
    geometryState.meshStore[0].indexCount = 0;
    EXPECT_EQ(drawnSamples(), 0u);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(textureState.textureTable[6].texture));
}

// What a left-out draw must still do: leave the state its draw would have left (the
// draws after it may rely on it), and say whether the draw could have written depth.
TEST_F(MaterialChain, ApplyingTheChainLeavesTheDrawsStateWithoutDrawing) {
    // The case without a material has to stay first: its answer depends on the current depth mask,
    // which still has GL's initial GL_TRUE there, while later cases may leave it off. In the
    // others one writing pass is enough, so slot 5 without writes followed by slot 6 with flags 0
    // gives true.
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint32_t>> flags;  // slot, flags
        int first;                                    // -1: no material
        bool writesDepth;
    } cases[] = {
        {"no material: the current mask decides", {}, -1, true},
        {"one pass with depth writes", {}, 5, true},
        {"one pass without", {{5, MAT_NO_DEPTH_WRITE}}, 5, false},
        {"the second pass writes", {{5, MAT_NEXT_PASS | MAT_NO_DEPTH_WRITE}}, 5, true},
        {"neither pass writes", {{5, MAT_NEXT_PASS | MAT_NO_DEPTH_WRITE}, {6, MAT_NO_DEPTH_WRITE}}, 5, false},
        {"the pass in slot 32 writes", {{5, MAT_NEXT_PASS | MAT_RGB | MAT_NO_DEPTH_WRITE}}, 5, true},
    };
    for (const Case& c : cases) {
        for (Material& m : textureState.textureTable) m.flags = 0;
        for (const auto& [slot, flags] : c.flags) textureState.textureTable[slot].flags = flags;
        geometryState.meshStore[0].material = c.first < 0 ? nullptr : &textureState.textureTable[c.first];
        EXPECT_EQ(meshWritesDepth(0), c.writesDepth) << c.what;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthMask(GL_TRUE);
        drawMesh(0);
        GLint drawnTexture = boundTexture(), drawnMask = 0, appliedMask = 0;
        glGetIntegerv(GL_DEPTH_WRITEMASK, &drawnMask);
        // Back to the same starting state as before drawMesh. Without this, applyMeshMaterials
        // could do nothing and still match what the draw left behind.
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthMask(GL_TRUE);
        EXPECT_EQ(samplesDrawnBy([] { applyMeshMaterials(0); }), 0u) << c.what;
        glGetIntegerv(GL_DEPTH_WRITEMASK, &appliedMask);
        EXPECT_EQ(boundTexture(), drawnTexture) << c.what;
        EXPECT_EQ(appliedMask, drawnMask) << c.what;
    }
}

// The whole start-up build with its display lists, on GL, with a stand-in font.
class MeshLists : public ::testing::Test {
protected:
    // Runs once for the suite, so the context, lists and vertex buffer are shared by its tests,
    // and a change one test makes to them stays for the next.
    static void SetUpTestSuite() {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(64, 64));
        // Drops flags and texture names left in the global table by tests whose context is already
        // closed.
        for (Material& m : textureState.textureTable) m = Material{};
        static std::vector<uint8_t> font;
        for (int g = 0; g < glyphCount; g++) {
            // Each record is 16 bytes: 4 vertices, 2 triangles, four x, y pairs, then six corner
            // numbers. The pointer to the font is taken only after the loop, since growing the
            // vector can move its bytes.
            const int8_t glyph[] = {4, 2, 0, 0, 0, 40, 40, 40, 40, 0, 0, 1, 2, 0, 2, 3};
            font.insert(font.end(), glyph, glyph + sizeof glyph);
        }
        ContentOptions options;
        options.font = font.data();
        options.fontSize = static_cast<uint32_t>(font.size());
        buildContentSteps(ContentStep::LookupTables, ContentStep::MeshLists, options);
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
    void SetUp() override {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(1.5f, 1.5f, 1.0f);  // the 128 x 128 planes then cover the centre pixel
    }

    // Clears to black, runs draw with the current colour green, reads the centre pixel.
    template <typename Draw>
    static std::array<int, 3> centreAfter(Draw draw) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Set before every draw, because drawing with the colour array on leaves the current
        // colour undefined. Green at the centre then means that the draw supplied no colours of
        // its own.
        glColor4ub(0, 255, 0, 255);
        draw();
        uint8_t rgba[4];
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
};

const std::array<int, 3> green = {0, 255, 0}, white = {255, 255, 255}, blue = {0, 0, 255};

TEST_F(MeshLists, EveryMeshHasItsOwnList) {
    EXPECT_EQ(geometryState.meshStoreCount, 132);
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        EXPECT_TRUE(glIsList(geometryState.meshStore[n].staticMesh)) << n;
        if (n > 0) {
            EXPECT_NE(geometryState.meshStore[n].staticMesh, geometryState.meshStore[n - 1].staticMesh);
        }
    }
    // The colour array is left on after the last mesh without colours.
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    // The pointers start at slot 0 of the shared buffer and not at a mesh's first vertex, so mesh
    // indices have to be absolute slot numbers.
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, geometryState.vertexBuffer[0].position);
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, geometryState.vertexBuffer[0].colour);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY) && glIsEnabled(GL_VERTEX_ARRAY) && glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

// A list reads the arrays while it is compiled, so the colour array's state at that moment decides
// the result, and its state during glCallList has no effect.
TEST_F(MeshLists, ListsCarryVertexColoursOnlyWhenCompiledWithThem) {
    // 0: flags 0 but compiled before any mesh without colours, while the array was
    // still off; 16: ListWithoutColours; 2: flags 0, compiled with the array on.
    EXPECT_EQ(centreAfter([] { glCallList(geometryState.meshStore[0].staticMesh); }), green);
    EXPECT_EQ(centreAfter([] { glCallList(geometryState.meshStore[16].staticMesh); }), green);
    EXPECT_EQ(centreAfter([] { glCallList(geometryState.meshStore[2].staticMesh); }), white);
}

TEST_F(MeshLists, LaterVertexChangesShowInDrawMeshNotInTheList) {
    const Mesh& mesh = geometryState.meshStore[2];
    // These colours are not put back, so mesh 2 stays blue in the shared buffer for anything drawn
    // from it later.
    for (int k = 0; k < mesh.vertexCount; k++) {
        uint8_t* colour = geometryState.vertexBuffer[mesh.firstVertex + k].colour;
        colour[0] = 0, colour[1] = 0, colour[2] = 255;
    }
    // With the array off, the draw would take the current green and say nothing about the changed
    // vertices.
    glEnableClientState(GL_COLOR_ARRAY);
    EXPECT_EQ(centreAfter([] { drawMesh(2); }), blue);
    EXPECT_EQ(centreAfter([] { glCallList(geometryState.meshStore[2].staticMesh); }), white);
}

}  // namespace
