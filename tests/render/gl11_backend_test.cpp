// The GL 1.1 backend against GL's own state and pixels, on a real headless context:
// each call must leave GL as render.h promises, since a second backend is proven
// against this one frame by frame.
#include "platform/headless/headless.h"
#include "render/render.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Drives the GL 1.1 backend through the layer's calls and compares what it leaves with GL's own
// answers: enable flags, integer state, texture images and pixels read back. One 64 x 64 context
// serves the whole suite, so GL state is shared, and before each test SetUp calls renderStartUp
// and sets the viewport. The drawing tests turn the switches off, point the layer at a quad
// filling the window, draw, and read the centre pixel. State tests instead query GL directly and,
// where a getter exists, check that it agrees.
class Gl11Backend : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(headlessOpenGl(64, 64)); }
    static void TearDownTestSuite() { headlessCloseGl(); }
    void SetUp() override {
        renderStartUp();
        renderViewport(0, 0, 64, 64);
    }
};

// Starts from 0 because a query GL rejects writes nothing.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(Gl11Backend, EverySwitchIsGlsOwnCapability) {
    struct Case {
        RenderSwitch which;
        GLenum capability, alsoCapability;  // sphere mapping is generation in S and in T
    };
    const Case cases[] = {
        {RenderSwitch::DepthTest, GL_DEPTH_TEST, GL_DEPTH_TEST},
        {RenderSwitch::CullBackFaces, GL_CULL_FACE, GL_CULL_FACE},
        {RenderSwitch::Blending, GL_BLEND, GL_BLEND},
        {RenderSwitch::Dithering, GL_DITHER, GL_DITHER},
        {RenderSwitch::Texturing, GL_TEXTURE_2D, GL_TEXTURE_2D},
        {RenderSwitch::ScissorTest, GL_SCISSOR_TEST, GL_SCISSOR_TEST},
        {RenderSwitch::SphereMap, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.which));
        // On comes before off, so the second check proves a real change and every switch is off
        // again when its case ends.
        for (const bool on : {true, false}) {
            if (on)
                renderEnable(c.which);
            else
                renderDisable(c.which);
            EXPECT_EQ(glIsEnabled(c.capability) == GL_TRUE, on);
            EXPECT_EQ(glIsEnabled(c.alsoCapability) == GL_TRUE, on);
            EXPECT_EQ(renderIsEnabled(c.which), on);
        }
    }
    // The generation it switches on is the sphere map renderStartUp chose.
    GLint mode[2] = {0, 0};
    // S and T hold their generation modes separately, and the modes outlast the disabling at the
    // loop's end.
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode[0]);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode[1]);
    EXPECT_EQ(mode[0], GL_SPHERE_MAP);
    EXPECT_EQ(mode[1], GL_SPHERE_MAP);
}

// Pairs a pass with the GL values it must produce: the two blend factors and the depth comparison.
// The table leaves the texture 0, for a test to fill in.
struct PassCase {
    RenderPass pass;
    GLenum source, destination, depthFunction;
};

// Each blend mode and depth test once, and both settings of the two switches.
const PassCase passCases[] = {
    {{0, RenderBlend::Over, RenderDepthTest::LessEqual, true, false}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_LEQUAL},
    {{0, RenderBlend::Add, RenderDepthTest::Always, false, true}, GL_SRC_ALPHA, GL_ONE, GL_ALWAYS},
    {{0, RenderBlend::Darken, RenderDepthTest::Less, true, true}, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_LESS},
};

// Reads state only, without drawing. Depth test and depth writes are read twice, from GL and
// through the layer's getters, so the two must agree.
void expectPassApplied(const PassCase& c) {
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), c.pass.texture);
    EXPECT_EQ(static_cast<GLenum>(integer(GL_BLEND_SRC)), c.source);
    EXPECT_EQ(static_cast<GLenum>(integer(GL_BLEND_DST)), c.destination);
    EXPECT_EQ(static_cast<GLenum>(integer(GL_DEPTH_FUNC)), c.depthFunction);
    EXPECT_EQ(renderGetDepthTest(), c.pass.depth);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK) == GL_TRUE, c.pass.depthWrites);
    EXPECT_EQ(renderGetDepthWrites(), c.pass.depthWrites);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_S) == GL_TRUE, c.pass.sphereMap);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_T) == GL_TRUE, c.pass.sphereMap);
}

TEST_F(Gl11Backend, APassSetsEveryStateItNames) {
    // Taken by value, since the table is const and each case needs a texture of its own.
    for (PassCase c : passCases) {
        SCOPED_TRACE(static_cast<int>(c.pass.blend));
        c.pass.texture = renderMakeTexture();
        // Name 0 is GL's default texture, so with it the binding check could pass although nothing
        // was bound.
        ASSERT_NE(c.pass.texture, 0u);
        renderApplyPass(c.pass);
        expectPassApplied(c);
    }
}

// One vertex as the production lays it out; a quad over the whole viewport.
struct TestVertex {
    float texCoord[2];
    float normal[3];
    float position[3];
    uint8_t colour[4];
};
// Both triangles run anticlockwise and share the diagonal from corner 0 to corner 2.
const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};

// Positions run from -1 to 1 and the tests using it set no matrices, so it fills the viewport only
// under identity matrices.
struct Quad {
    TestVertex vertices[4] = {
        {{0, 0}, {0, 0, 1}, {-1, -1, 0}, {}},
        {{1, 0}, {0, 0, 1}, {1, -1, 0}, {}},
        {{1, 1}, {0, 0, 1}, {1, 1, 0}, {}},
        {{0, 1}, {0, 0, 1}, {-1, 1, 0}, {}},
    };
    // Writes into the memory that use() handed over, so a later draw from the arrays sees the new
    // colours without another use().
    void colour(uint8_t red, uint8_t green, uint8_t blue) {
        for (TestVertex& v : vertices) v.colour[0] = red, v.colour[1] = green, v.colour[2] = blue, v.colour[3] = 255;
    }
    // The layer gets addresses inside this object, so the Quad must stay alive and in place for as
    // long as draws read from it.
    void use() {
        const TestVertex& first = vertices[0];
        renderVertexArrays(
            RenderVertexArrays{first.position, first.normal, first.texCoord, first.colour, sizeof(TestVertex)});
    }
};

// The pixel lies on the quad's diagonal, but the corners share one colour, so it does not matter
// which triangle fills it.
std::array<uint8_t, 4> centrePixel() {
    std::array<uint8_t, 4> rgba{};
    renderReadPixels(32, 32, 1, 1, rgba.data());
    return rgba;
}

using Rgba = std::array<uint8_t, 4>;

// Leaves the vertex or current colour to reach the pixel unaltered by depth, culling, blending,
// texture or scissor. Dithering is not touched.
void drawPlainly() {
    for (const RenderSwitch s : {RenderSwitch::DepthTest, RenderSwitch::CullBackFaces, RenderSwitch::Blending,
                                 RenderSwitch::Texturing, RenderSwitch::ScissorTest, RenderSwitch::SphereMap})
        renderDisable(s);
}

TEST_F(Gl11Backend, AStaticMeshKeepsTheVerticesAndColoursItWasMadeFrom) {
    drawPlainly();
    Quad q;
    q.colour(255, 0, 0);
    q.use();
    const RenderPass* current[1] = {nullptr};
    // The switch counts at the moment a mesh is made: on, the mesh keeps the array's colours; off,
    // it keeps none.
    renderVertexColours(true);
    const uint32_t withColours = renderMakeStaticMesh(current, 1, quad, 6);
    renderVertexColours(false);
    const uint32_t withoutColours = renderMakeStaticMesh(current, 1, quad, 6);
    ASSERT_NE(withColours, 0u);
    ASSERT_NE(withoutColours, 0u);

    // Changed arrays reach draws from the arrays, never a static mesh.
    q.colour(0, 255, 0);
    // Blue here, red in the first mesh and green in the arrays: each expected pixel tells which
    // source the colour came from.
    renderColour(0.0f, 0.0f, 1.0f, 1.0f);
    renderVertexColours(false);
    renderDrawStaticMesh(withColours);
    EXPECT_EQ(centrePixel(), (Rgba{255, 0, 0, 255})) << "the colours as made, whatever the switch says now";
    renderDrawStaticMesh(withoutColours);
    EXPECT_EQ(centrePixel(), (Rgba{0, 0, 255, 255})) << "made without colours: the current colour";
    renderVertexColours(true);
    renderDrawTriangles(quad, 6);
    EXPECT_EQ(centrePixel(), (Rgba{0, 255, 0, 255})) << "the arrays as they are now";
    renderVertexColours(false);
    renderColourBytes(255, 255, 0, 255);
    renderDrawTriangles(quad, 6);
    EXPECT_EQ(centrePixel(), (Rgba{255, 255, 0, 255})) << "without vertex colours: the current colour";
}

TEST_F(Gl11Backend, AStaticMeshLeavesItsLastPassApplied) {
    drawPlainly();
    Quad q;
    q.use();
    // Copies, so the texture names made below stay out of the shared table.
    PassCase first = passCases[0], last = passCases[1];
    // Two different textures, so that a binding left over from the first pass cannot be taken for
    // the last one's.
    first.pass.texture = renderMakeTexture();
    last.pass.texture = renderMakeTexture();
    const RenderPass* passes[2] = {&first.pass, &last.pass};
    const uint32_t mesh = renderMakeStaticMesh(passes, 2, quad, 6);
    ASSERT_NE(mesh, 0u);
    // Differs from the last pass in texture, blend factors, depth test and depth writes, so these
    // match afterwards only if the replay sets them.
    renderApplyPass(passCases[2].pass);  // something else, as if drawn since
    renderDrawStaticMesh(mesh);
    expectPassApplied(last);
}

TEST_F(Gl11Backend, ClearsKeepToTheScissorBoxAndTheColourWrites) {
    drawPlainly();
    renderClearColour(1.0f, 0.0f, 0.0f, 1.0f);
    renderClear(RenderColourBuffer);
    float colour[4];
    renderGetClearColour(colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);

    // The box is set while the scissor test is still off; it limits nothing until the switch goes
    // on below.
    renderScissor(0, 0, 16, 16);
    int box[4];
    renderGetScissor(box);
    EXPECT_EQ(box[2], 16);
    renderEnable(RenderSwitch::ScissorTest);
    renderClearColour(0.0f, 1.0f, 0.0f, 1.0f);
    renderClear(RenderColourBuffer | RenderDepthBuffer);
    // The box covers pixels 0 to 15 each way, so (8, 8) is inside it and (32, 32) outside.
    Rgba inside{}, outside{};
    renderReadPixels(8, 8, 1, 1, inside.data());
    renderReadPixels(32, 32, 1, 1, outside.data());
    EXPECT_EQ(inside, (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(outside, (Rgba{255, 0, 0, 255}));

    // With the scissor off and the clear colour still green, only the colour writes can keep the
    // centre red.
    renderDisable(RenderSwitch::ScissorTest);
    renderColourWrites(false);
    renderClear(RenderColourBuffer);
    EXPECT_EQ(centrePixel(), (Rgba{255, 0, 0, 255})) << "colour writes off";
    // Switched back on because the context is shared with the other tests.
    renderColourWrites(true);
}

TEST_F(Gl11Backend, MatrixStepsChangeTheSelectedStackOnly) {
    renderSelectMatrix(RenderMatrix::Projection);
    renderLoadIdentity();
    renderFrustum(-1, 1, -1, 1, 1, 3);
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    renderScale(2, 2, 1);
    renderSelectMatrix(RenderMatrix::ModelView);
    renderLoadIdentity();
    renderTranslate(1, 2, 3);
    // The rotation falls between push and pop, so the translation alone must survive.
    renderPushMatrix();
    renderRotate(90, 0, 0, 1);
    renderPopMatrix();

    float m[16];
    // Matrices are stored by columns: entries 12 to 14 hold the translation, here 1, 2, 3.
    renderGetMatrix(RenderMatrix::ModelView, m);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(m[0], 1.0f) << "the pop took the rotation away";
    renderGetMatrix(RenderMatrix::Texture, m);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[12], 0.0f);
    renderGetMatrix(RenderMatrix::Projection, m);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[14], -3.0f);  // -2 far near / (far - near)
    const float loaded[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    // Model-view is still the selected stack: reading the other two by name must not have changed
    // the selection. The small whole numbers are exact as floats, so the bytes can be compared.
    renderLoadMatrix(loaded);
    renderGetMatrix(RenderMatrix::ModelView, m);
    EXPECT_EQ(std::memcmp(m, loaded, sizeof m), 0);
}

TEST_F(Gl11Backend, TexturesTakeUploadsUpdatesAndCopies) {
    // Every byte differs, so a swapped channel, row or column would show.
    const uint8_t texels[2 * 2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    const uint32_t texture = renderMakeTexture();
    ASSERT_NE(texture, 0u);
    renderUploadTexture(texture, 2, texels, true, true);
    // The upload leaves its texture bound, which the parameter queries and the update below rely
    // on.
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture);
    GLint wrap = 0, filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_CLAMP);
    EXPECT_EQ(filter, GL_NEAREST);
    uint8_t got[2 * 2 * 4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, got);
    EXPECT_EQ(std::memcmp(got, texels, sizeof got), 0);

    const uint8_t one[4] = {1, 2, 3, 4};
    renderUpdateTexture(1, 1, 1, 1, one);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, got);
    // Texel (1, 1) of a 2 x 2 image is number 1 * 2 + 1 = 3, at byte 3 * 4 = 12; the twelve bytes
    // before it must be untouched.
    EXPECT_EQ(std::memcmp(got + 12, one, 4), 0);
    EXPECT_EQ(std::memcmp(got, texels, 12), 0);

    drawPlainly();
    renderClearColour(0.0f, 0.0f, 1.0f, 1.0f);
    renderClear(RenderColourBuffer);
    renderBindTexture(texture);
    // The texture was 2 x 2, so this copy must also give it a new size.
    renderCopyToTexture(4, 4, 4, 4);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture);
    uint8_t copied[4 * 4 * 4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied);
    for (int k = 0; k < 16; k++)
        EXPECT_EQ((Rgba{copied[4 * k], copied[4 * k + 1], copied[4 * k + 2], copied[4 * k + 3]}),
                  (Rgba{0, 0, 255, 255}));
    // GL keeps an error until it is asked for, so one query at the end covers the calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

#if defined(ISOLINE_CHECKED)
// The rules render.h states, kept in the checked builds.
TEST_F(Gl11Backend, BrokenRulesStopTheCheckedBuild) {
    // This style starts the test program anew for each death test instead of carrying on in a
    // fork, which matters once a graphics driver may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // After SetUp the stack holds a single entry, so the first pop already breaks the rule.
    EXPECT_DEATH(renderPopMatrix(), "a pop never takes a stack's last entry");
    // GL promises only two projection entries: the first push fills the second, and the next is
    // one too many. The pushes happen in the child process, so this process's stack stays as it
    // was.
    EXPECT_DEATH(
        {
            renderSelectMatrix(RenderMatrix::Projection);
            renderPushMatrix();
            renderPushMatrix();
        },
        "a push never overflows its stack");
    EXPECT_DEATH(renderDrawTriangles(quad, 4), "triangles take a multiple of three indices");
    EXPECT_DEATH(renderDrawStaticMesh(0), "a static mesh drawn was made by renderMakeStaticMesh");
    EXPECT_DEATH(renderClear(0), "a clear names the colour buffer, the depth buffer or both");
    EXPECT_DEATH(renderUploadTexture(renderMakeTexture(), 3, nullptr, false, false), "a power of two");
}
#endif

}  // namespace
