// The whole mesh build without GL: the counting pass, then the building pass with
// a small stand-in font, checked mesh by mesh.
#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "geometry/state.h"
#include "shell/production.h"
#include "script/mesh_table.h"
#include "script/startup_table.h"
#include "textures/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 42 glyphs: "-" and "." as the shipped font has them, every other glyph a
// square of side 10 + g at (g, 24), all clockwise seen from +z.
std::vector<uint8_t> standInFont() {
    std::vector<uint8_t> stream;
    auto add = [&](std::vector<int> bytes) {
        for (int b : bytes) stream.push_back(static_cast<uint8_t>(static_cast<int8_t>(b)));
    };
    for (int g = 0; g < glyphCount; g++) {
        if (g == 0) {
            add({4, 2, 10, 64, 50, 64, 50, 58, 10, 58, 0, 1, 2, 0, 2, 3});
        } else if (g == 31) {
            add({4, 2, 0, 48, 26, 48, 26, 25, 0, 25, 0, 2, 3, 0, 1, 2});
        } else {
            const int s = 10 + g, x = g, y = 24;
            add({4, 2, x, y, x, y + s, x + s, y + s, x + s, y, 0, 1, 2, 0, 2, 3});
        }
    }
    return stream;
}

class MeshBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font = standInFont();
        ContentOptions options;
        options.gl = false;
        options.font = font.data();
        options.fontSize = static_cast<uint32_t>(font.size());
        buildContentSteps(ContentStep::LookupTables, ContentStep::MeshStore, options);
        countedSlots = geometryState.vertexBufferCount;
        buildContentSteps(ContentStep::GlyphTables, ContentStep::GlyphTables, options);
        setGlyphFont(options.font, options.fontSize);
        builtResult = buildMeshes(meshGenerators, meshGeneratorCount, 1);
    }
    static std::vector<uint8_t> font;
    static int countedSlots;
    static int builtResult;
};
std::vector<uint8_t> MeshBuild::font;
int MeshBuild::countedSlots;
int MeshBuild::builtResult;

TEST_F(MeshBuild, CountingPassReservesEverySlot) {
    EXPECT_EQ(geometryState.meshStoreCount, 132);
    EXPECT_EQ(countedSlots, 179244);
    EXPECT_EQ(builtResult, 0);
    EXPECT_EQ(geometryState.nextMesh, 132);
    int expectedFirst = 0;
    for (int n = 0; n < geometryState.meshStoreCount; n++) {
        ASSERT_EQ(geometryState.meshStore[n].firstVertex, expectedFirst) << n;
        expectedFirst += geometryState.meshStore[n].vertexCount;
    }
    EXPECT_EQ(geometryState.meshStore[firstIsosurfaceMesh + 14].vertexCount, 4096);  // 47: the last isosurface
    EXPECT_EQ(geometryState.meshStore[firstGlyphMesh].vertexCount, 52);              // 48: the first glyph shape
    EXPECT_EQ(geometryState.meshStore[firstGlyphQuadMesh].vertexCount, 4);           // 90: the first glyph quad
    EXPECT_EQ(geometryState.meshStore[firstGlyphQuadMesh].firstVertex, 179244 - 42 * 4);
}

TEST_F(MeshBuild, PlanesAreGridsOfTwoTrianglesPerQuad) {
    const Mesh& small = geometryState.meshStore[0];
    ASSERT_EQ(small.indexCount, 6);
    const uint32_t f = small.firstVertex;
    const std::vector<uint32_t> expected = {f + 2, f, f + 3, f + 3, f, f + 1};
    EXPECT_EQ(std::vector<uint32_t>(small.indices, small.indices + 6), expected);
    struct Case {
        int store, vertices, indices;
    } cases[] = {{4, 99, 480}, {15, 225, 1176}, {16, 225, 1176}, {19, 4, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(geometryState.meshStore[c.store].vertexCount, c.vertices) << c.store;
        EXPECT_EQ(geometryState.meshStore[c.store].indexCount, c.indices) << c.store;
    }
    // Plane 19 (190 x 35 with offsets 128/255) spans its size around the origin.
    const Vertex* v = &geometryState.vertexBuffer[geometryState.meshStore[19].firstVertex];
    EXPECT_FLOAT_EQ(v[0].position[0], -0.5f * 190 / 128);
    EXPECT_FLOAT_EQ(v[3].position[1], 0.5f * 35 / 128);
    EXPECT_EQ(v[0].texCoord[0], static_cast<float>(-0.5 + 128.0 / 255));  // summed in double
    EXPECT_EQ(v[0].normal[2], 0.0f);
    EXPECT_EQ(v[0].colour[3], 255);
    // Plane 4 (11 x 9): the last vertex is at (+0.5, +0.5).
    const Vertex& last = geometryState.vertexBuffer[geometryState.meshStore[4].firstVertex + 98];
    EXPECT_NEAR(last.position[0], 0.5f, 1e-6);
    EXPECT_NEAR(last.position[1], 0.5f, 1e-6);
}

TEST_F(MeshBuild, RectanglesMapTheirTextureCorners) {
    const Vertex* v = &geometryState.vertexBuffer[geometryState.meshStore[firstRectangleMesh].firstVertex];
    EXPECT_FLOAT_EQ(v[0].texCoord[0], 0.0f);         // first column
    EXPECT_FLOAT_EQ(v[1].texCoord[0], 1.0f);         // last column
    EXPECT_FLOAT_EQ(v[0].texCoord[1], 74.0f / 255);  // bottom row
    EXPECT_FLOAT_EQ(v[2].texCoord[1], 0.0f);         // top row
    EXPECT_FLOAT_EQ(v[1].position[0], 0.5f * 80 / 128);
}

TEST_F(MeshBuild, IsosurfacesFitTheirSlots) {
    EXPECT_EQ(geometryState.meshStore[44].vertexCount, 32768);
    EXPECT_EQ(geometryState.meshStore[44].indexCapacity, 98304);
    EXPECT_EQ(geometryState.meshStore[33].indexCapacity, 12288);
    for (int n = firstIsosurfaceMesh; n < firstGlyphMesh; n++) {
        const Mesh& mesh = geometryState.meshStore[n];
        EXPECT_GT(mesh.indexCount, 0) << "mesh " << n;
        EXPECT_EQ(mesh.indexCount % 3, 0);
        for (int i = 0; i < mesh.indexCount; i++) {
            ASSERT_GE(mesh.indices[i], static_cast<uint32_t>(mesh.firstVertex)) << n;
            ASSERT_LT(mesh.indices[i], static_cast<uint32_t>(mesh.firstVertex + mesh.vertexCount - 1)) << n;
        }
    }
    // Entries 2 and 3 are the same record: the same surface in their own slots.
    EXPECT_EQ(geometryState.meshStore[35].indexCount, geometryState.meshStore[36].indexCount);
    // Materials are slot numbers minus one; none stays none.
    EXPECT_EQ(geometryState.meshStore[33].material, &textureState.textureTable[20]);
    EXPECT_EQ(geometryState.meshStore[35].material, nullptr);
    EXPECT_EQ(geometryState.meshStore[1].material, &textureState.textureTable[8]);
    EXPECT_EQ(geometryState.meshStore[firstGlyphQuadMesh].material, &textureState.textureTable[29]);
}

TEST_F(MeshBuild, OnlyTheTwoShadedIsosurfacesChangeColour) {
    // 43 (field 9) is shaded by the swirl, 44 (field 10) by height; the others stay white.
    auto tinted = [](int n) {
        int count = 0;
        for (int k = 0; k < geometryState.meshStore[n].vertexCount; k++)
            count += geometryState.vertexBuffer[geometryState.meshStore[n].firstVertex + k].colour[0] != 255;
        return count;
    };
    EXPECT_GT(tinted(43), 0);
    EXPECT_GT(tinted(44), 0);
    for (int n : {33, 34, 41, 45, 46, 47}) EXPECT_EQ(tinted(n), 0) << n;
    // Height shading: red = 255 (1 - y), clamped to 0..1 first, truncated; an unused
    // slot (y = 0) is white.
    const Mesh& m = geometryState.meshStore[44];
    const Vertex& unused = geometryState.vertexBuffer[m.firstVertex + m.vertexCount - 1];
    EXPECT_EQ(unused.colour[0], 255);
    for (int k = 0; k < 100; k++) {
        const Vertex& v = geometryState.vertexBuffer[m.firstVertex + k];
        const Vertex& w = geometryState.vertexBuffer[m.firstVertex + k + 1];
        ASSERT_EQ(v.colour[1], 255) << k;
        if (v.position[1] < w.position[1]) {
            ASSERT_GE(v.colour[0], w.colour[0]) << k;  // lower is redder
        }
    }
    // Worked cases on the mesh's last unused slots, put back afterwards.
    const struct {
        float y;
        int red;
    } cases[] = {
        {-0.5f, 255}, {0.0f, 255}, {0.25f, 191}, {0.5f, 127}, {0.75f, 63}, {1.0f, 0}, {1.5f, 0},
    };
    constexpr int n = sizeof cases / sizeof cases[0];
    Mesh scratch = m;
    scratch.firstVertex = m.firstVertex + m.vertexCount - n;
    scratch.vertexCount = n;
    Vertex saved[n];
    for (int k = 0; k < n; k++) {
        saved[k] = geometryState.vertexBuffer[scratch.firstVertex + k];
        geometryState.vertexBuffer[scratch.firstVertex + k].position[1] = cases[k].y;
    }
    shadeByHeight(scratch);
    for (int k = 0; k < n; k++) {
        EXPECT_EQ(geometryState.vertexBuffer[scratch.firstVertex + k].colour[0], cases[k].red) << "y " << cases[k].y;
        geometryState.vertexBuffer[scratch.firstVertex + k] = saved[k];
    }
}

TEST_F(MeshBuild, GlyphsTakeTheirShapesAndBoxesFromTheStream) {
    const Mesh& dash = geometryState.meshStore[firstGlyphMesh];
    ASSERT_EQ(dash.indexCount, 6);
    const Vertex& v1 = geometryState.vertexBuffer[dash.firstVertex + 1];
    EXPECT_EQ(v1.position[0], 50 * 0.003921569f);
    EXPECT_EQ(v1.normal[0], 50 * 0.003921569f);
    EXPECT_EQ(v1.normal[2], 0.5f);
    EXPECT_EQ(v1.texCoord[0], 0.0f);
    EXPECT_EQ(dash.indices[4], static_cast<uint32_t>(dash.firstVertex + 2));
    // Boxes: the glyph's own extent grown by 0.03, even when it lies within [0, 0.5].
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[0][0], 10 * 0.003921569f - 0.03f);
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[0][1], 58 * 0.003921569f - 0.03f);
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[0][2], 50 * 0.003921569f + 0.03f);
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[0][3], 64 * 0.003921569f + 0.03f);
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[31][0], -0.03f);
    EXPECT_FLOAT_EQ(geometryState.glyphBoxes[41][2], (41 + 51) * 0.003921569f + 0.03f);
}

TEST_F(MeshBuild, GlyphQuadsShowTheirAtlasCell) {
    struct Case {
        int glyph, column, row;
    } cases[] = {{0, 0, 0}, {8, 0, 1}, {41, 1, 5}};
    for (const Case& c : cases) {
        const Mesh& quad = geometryState.meshStore[firstGlyphQuadMesh + c.glyph];
        const Vertex* v = &geometryState.vertexBuffer[quad.firstVertex];
        const float* box = geometryState.glyphBoxes[c.glyph];
        // Texture runs against position: the left edge takes the cell's right side.
        EXPECT_EQ(v[0].position[0], box[0]);
        EXPECT_EQ(v[0].texCoord[0], c.column / 8.0f + 0.125f);
        EXPECT_EQ(v[1].position[0], box[2]);
        EXPECT_EQ(v[1].texCoord[0], c.column / 8.0f);
        EXPECT_EQ(v[0].position[1], box[1]);
        EXPECT_EQ(v[0].texCoord[1], c.row / 8.0f + 0.125f);
        EXPECT_EQ(v[3].position[1], box[3]);
        EXPECT_EQ(v[3].texCoord[1], c.row / 8.0f);
        const uint32_t f = quad.firstVertex;
        EXPECT_EQ(std::vector<uint32_t>(quad.indices, quad.indices + 6),
                  (std::vector<uint32_t>{f, f + 1, f + 3, f, f + 3, f + 2}));
    }
}

// A damaged stream cannot reach outside its glyph: counts past the slots are cut,
// vertex numbers outside the glyph fall back to its first vertex, and reading past
// the end gives zeros (empty glyphs).
TEST(GlyphStream, DamagedStreamsStayInsideTheirGlyph) {
    const uint8_t damaged[] = {3, 2, 0, 0, 10, 0, 0, 10, 0, 1, 7, 0, 0xFF, 2, 100};  // 7 and -1 are outside
    createMeshStore(meshGenerators, meshGeneratorCount);
    geometryState.meshStore[0].firstVertex = 10;
    geometryState.meshStore[0].vertexCount = 52;
    geometryState.meshStore[1].firstVertex = 62;
    geometryState.meshStore[1].vertexCount = 52;
    allocateVertexBuffer(200);
    allocateGlyphBoxes();
    setGlyphFont(damaged, sizeof damaged);
    geometryState.nextMesh = 0;
    generateGlyph(nullptr, 1);
    const Mesh& mesh = geometryState.meshStore[0];
    ASSERT_EQ(mesh.indexCount, 6);
    const std::vector<uint32_t> expected = {10, 11, 10, 10, 10, 12};
    EXPECT_EQ(std::vector<uint32_t>(mesh.indices, mesh.indices + 6), expected);
    generateGlyph(nullptr, 1);  // 100 vertices claimed, then the stream ends: no triangles
    EXPECT_EQ(geometryState.meshStore[1].indexCount, 0);
}

}  // namespace

namespace {

// The embedded font read through the glyph generator: every glyph has triangles
// inside its own slots, and its box lies within the layout's proportions.
TEST(EmbeddedFont, EveryGlyphBuildsInsideItsSlots) {
    const EmbeddedAsset font = assetFont();
    createMeshStore(meshGenerators, meshGeneratorCount);
    buildMeshes(meshGenerators, meshGeneratorCount, 0);
    allocateVertexBuffer(179244);
    allocateGlyphBoxes();
    setGlyphFont(font.data, font.size);
    geometryState.nextMesh = firstGlyphMesh;
    for (int g = 0; g < glyphCount; g++) generateGlyph(nullptr, 1);
    for (int g = 0; g < glyphCount; g++) generateGlyphQuad(nullptr, 1);
    for (int g = 0; g < glyphCount; g++) {
        const Mesh& mesh = geometryState.meshStore[firstGlyphMesh + g];
        EXPECT_GE(mesh.indexCount, 6) << glyphString[g];
        for (int i = 0; i < mesh.indexCount; i++) {
            ASSERT_GE(mesh.indices[i], static_cast<uint32_t>(mesh.firstVertex));
            ASSERT_LT(mesh.indices[i], static_cast<uint32_t>(mesh.firstVertex + 48));
        }
        const float* box = geometryState.glyphBoxes[g];
        EXPECT_GE(box[0], -23 / 255.0f - 0.03f) << glyphString[g];
        EXPECT_LE(box[2], 114 / 255.0f + 0.03f) << glyphString[g];
        EXPECT_GE(box[1], -1 / 255.0f - 0.03f) << glyphString[g];
        EXPECT_LE(box[3], 114 / 255.0f + 0.03f) << glyphString[g];
        EXPECT_LT(box[0], box[2]);
        EXPECT_LT(box[1], box[3]);
    }
}

}  // namespace
