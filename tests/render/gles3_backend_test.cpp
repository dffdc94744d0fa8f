// The GL ES 3 backend against the GL 1.1 backend: the same small drawing, made
// through render.h on a GL 1.1 context and on a GL ES 3.0 context (both Mesa's, through
// EGL), must come out the same up to the rasterisers' rounding, case by case: each
// case leans on one piece of the fixed function the shaders stand in for.
#include "platform/headless/headless.h"
#include "render/frame_readback.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Makes each drawing twice, on a desktop context with the GL 1.1 backend and on a GL ES 3 context
// with the GL ES 3 backend, and compares the pixels read back. drawOn performs one run: it chooses
// the backend, opens a context, prepares the picture, calls the case, reads the window and closes
// the context. Runs never overlap, so textures and meshes belong to one run and each case makes
// its own. Separate tests cover clamped textures, where the backends differ, the matrix stacks,
// and in checked builds the rules that stop the program.
constexpr int edge = 64;

struct Vertex {
    float texCoord[2];
    float normal[3];
    float position[3];
    uint8_t colour[4];
};

// A 4 x 4 grid of vertices over -1..1, its normals leaning out like a sphere's, its
// colours and texture coordinates all different: every attribute varies across it.
struct Grid {
    Vertex vertices[16];
    // 3 x 3 cells of two triangles with three indices each: 54.
    uint32_t indices[54];
    Grid() {
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                Vertex& v = vertices[j * 4 + i];
                // Serves the normal only, as the position's z stays 0. At a corner 2.2 - 1 - 1 =
                // 0.2, above the 0.1 floor that keeps the root real.
                const float x = i / 1.5f - 1, y = j / 1.5f - 1, z = std::sqrt(std::max(0.1f, 2.2f - x * x - y * y));
                const float length = std::sqrt(x * x + y * y + z * z);
                // The first texture coordinate runs to 1.5, so a repeated texture wraps within the
                // grid. The colours stay within a byte: red 40 to 220, green 30 to 210, blue 200
                // down to 80, alpha 255 down to 105.
                v = Vertex{{i / 3.0f * 1.5f, j / 3.0f},
                           {x / length, y / length, z / length},
                           {x, y, 0},
                           {uint8_t(60 * i + 40), uint8_t(60 * j + 30), uint8_t(200 - 40 * i), uint8_t(255 - 50 * j)}};
            }
        int k = 0;
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                const uint32_t a = j * 4 + i;
                // For the first cell, a = 0, this gives 0, 1, 5 and 0, 5, 4: both anticlockwise,
                // so culling treats the whole grid alike.
                for (uint32_t index : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[k++] = index;
            }
    }
    // Hands over addresses inside the grid, so the grid must live until the case's last draw from
    // the arrays.
    void use() {
        const Vertex& v = vertices[0];
        renderVertexArrays(RenderVertexArrays{v.position, v.normal, v.texCoord, v.colour, sizeof(Vertex)});
    }
};

// An 8 x 8 checker of two colours with a transparent corner, for modulation.
uint32_t checkerTexture(bool clamp, bool nearest) {
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t* t = &texels[(y * 8 + x) * 4];
            const bool dark = (x + y) % 2 != 0;
            // Blue climbs from 0 to 210 along x, so texels of the same shade still differ between
            // columns. The transparent corner is the six texels with x + y below 3.
            t[0] = dark ? 30 : 250, t[1] = dark ? 90 : 200, t[2] = uint8_t(x * 30), t[3] = x + y < 3 ? 0 : 255;
        }
    const uint32_t name = renderMakeTexture();
    renderUploadTexture(name, 8, texels.data(), clamp, nearest);
    return name;
}

// Runs first on every new context, whose buffers hold nothing defined until they are cleared.
void startPicture() {
    renderStartUp();
    renderViewport(0, 0, edge, edge);
    renderScissor(0, 0, edge, edge);
    renderClearColour(0.1f, 0.2f, 0.3f, 1);
    renderClear(RenderColourBuffer | RenderDepthBuffer);
}

// Leaves model-view selected, so a case that translates or rotates afterwards moves the grid.
void perspective() {
    renderSelectMatrix(RenderMatrix::Projection);
    renderLoadIdentity();
    // Bottom and top are unequal, so the matrix gets an off-centre term, 0.05 / 0.85, that a
    // symmetric frustum would leave at 0.
    renderFrustum(-0.5, 0.5, -0.4, 0.45, 1, 20);
    renderSelectMatrix(RenderMatrix::ModelView);
    renderLoadIdentity();
    // Each step multiplies on the right, so a vertex is scaled first, then rotated, then moved 3
    // away from the eye, between the near plane at 1 and the far plane at 20.
    renderTranslate(0.1f, -0.2f, -3);
    renderRotate(25, 0.3f, 1, 0.2f);
    renderScale(1.3f, 0.9f, 1.1f);  // normals come out unnormalised, as GL 1.1 leaves them
}

// The drawing is run once per backend, with a context open and the picture cleared. Textures and
// meshes must be made inside it, since names from one context mean nothing in the other.
struct Case {
    const char* name;
    std::function<void()> draw;
    int bound;  // the largest channel difference allowed, 0..255
};

// Cases leave their switches and matrices as they are: the context closes after each, and
// startPicture begins the next.
const Case cases[] = {
    {"vertex colours through a rotated, scaled frustum",
     [] {
         Grid grid;
         perspective();
         grid.use();
         renderVertexColours(true);
         renderEnable(RenderSwitch::DepthTest);
         renderDrawTriangles(grid.indices, 54);
     },
     2},
    {"the current colour times a linear, repeated texture under a texture matrix",
     [] {
         Grid grid;
         perspective();
         const uint32_t texture = checkerTexture(false, false);
         // No identity is loaded here, so the steps build on the texture matrix renderStartUp
         // leaves. Model-view is selected again afterwards for whatever follows.
         renderSelectMatrix(RenderMatrix::Texture);
         renderTranslate(0.3f, 0.1f, 0);
         renderRotate(20, 0, 0, 1);
         renderSelectMatrix(RenderMatrix::ModelView);
         grid.use();
         renderBindTexture(texture);
         renderEnable(RenderSwitch::Texturing);
         // The colour scales each channel: a texel's green of 200 comes out as 200 * 200 / 255,
         // about 157.
         renderColourBytes(255, 200, 120, 255);
         renderDrawTriangles(grid.indices, 54);
     },
     3},
    {"sphere-map coordinates from eye-space normals, nearest texels",
     [] {
         Grid grid;
         perspective();
         const uint32_t texture = checkerTexture(false, true);
         grid.use();
         renderBindTexture(texture);
         renderEnable(RenderSwitch::Texturing);
         // From here the coordinates come from the normals, and the grid's own texture coordinates
         // play no part.
         renderEnable(RenderSwitch::SphereMap);
         renderColour(1, 1, 1, 1);
         renderDrawTriangles(grid.indices, 54);
     },
     // Nearest texels: a coordinate a rounding away from a texel edge picks the neighbour.
     255},
    {"the three blend modes over the clear colour, back faces culled",
     [] {
         Grid grid;
         perspective();
         grid.use();
         renderVertexColours(true);
         renderEnable(RenderSwitch::Blending);
         renderEnable(RenderSwitch::CullBackFaces);
         for (const RenderBlend mode : {RenderBlend::Over, RenderBlend::Add, RenderBlend::Darken}) {
             renderBlend(mode);
             // The moves add up, so the three layers overlap only in part and each mode also meets
             // the bare clear colour.
             renderTranslate(0.15f, 0.1f, 0);
             renderDrawTriangles(grid.indices, 54);
         }
         // Darken is still the mode, so a backend that failed to cull would darken the picture
         // once more.
         renderRotate(180, 0, 1, 0);  // now facing away: culled
         renderDrawTriangles(grid.indices, 54);
     },
     2},
    {"a static mesh of two passes keeps the vertices it was made from",
     [] {
         Grid grid;
         perspective();
         const uint32_t texture = checkerTexture(false, false);
         grid.use();
         renderVertexColours(true);
         // A pass names a blend mode and a depth test but does not switch blending, depth testing
         // or texturing on, so the case does.
         renderEnable(RenderSwitch::Texturing);
         renderEnable(RenderSwitch::Blending);
         renderEnable(RenderSwitch::DepthTest);
         const RenderPass first{texture, RenderBlend::Over, RenderDepthTest::Less, true, false};
         // The second pass meets the depths the first one wrote for the same triangles. LessEqual
         // lets equal depths through; Less would reject the pass entirely.
         const RenderPass second{texture, RenderBlend::Add, RenderDepthTest::LessEqual, false, true};
         const RenderPass* passes[2] = {&first, &second};
         const uint32_t mesh = renderMakeStaticMesh(passes, 2, grid.indices, 54);
         for (Vertex& v : grid.vertices) v.position[0] += 5, v.colour[0] = 0;  // never reaches the mesh
         renderDrawStaticMesh(mesh);
     },
     3},
    {"a clear inside the scissor box, colour writes off for a depth-only draw",
     [] {
         Grid grid;
         perspective();
         renderEnable(RenderSwitch::ScissorTest);
         renderScissor(10, 20, 30, 25);
         renderClearColour(0.9f, 0.5f, 0.1f, 1);
         // Fills columns 10 to 39 and rows 20 to 44 only; the depth buffer keeps its clear from
         // startPicture.
         renderClear(RenderColourBuffer);
         renderDisable(RenderSwitch::ScissorTest);
         grid.use();
         // GL writes depth only while the depth test is on, so without this the draw below would
         // leave no trace at all.
         renderEnable(RenderSwitch::DepthTest);
         renderColourWrites(false);
         renderDrawTriangles(grid.indices, 54);
         renderColourWrites(true);
         renderTranslate(0, 0, -0.5f);  // behind the depth-only draw: hidden where it covered
         renderVertexColours(true);
         renderDrawTriangles(grid.indices, 54);
     },
     2},
    {"a copy of the window as a texture, drawn back",
     [] {
         Grid grid;
         perspective();
         grid.use();
         renderVertexColours(true);
         renderDrawTriangles(grid.indices, 54);
         const uint32_t texture = checkerTexture(false, false);
         renderBindTexture(texture);
         // Replaces the 8 x 8 checker with the window's lower left quarter.
         renderCopyToTexture(0, 0, 32, 32);
         // Wipes the source after the copy: a copy made late would hold nothing but the clear
         // colour.
         renderClear(RenderColourBuffer | RenderDepthBuffer);
         renderVertexColours(false);
         renderColour(1, 1, 1, 1);
         renderEnable(RenderSwitch::Texturing);
         renderDrawTriangles(grid.indices, 54);
     },
     3},
};

// The backend is chosen before the context opens and set back to GL 1.1 after it closes, so each
// run starts from the same choice.
std::vector<uint8_t> drawOn(HeadlessApi api, RenderBackend backend, const Case& c) {
    EXPECT_TRUE(renderUseBackend(backend));
    std::vector<uint8_t> pixels(edge * edge * 4);
    if (!headlessOpenGl(edge, edge, api)) {
        // A fatal assertion needs a function returning void, so the failure is recorded and a
        // black, transparent picture returned.
        ADD_FAILURE() << "no context";
        return pixels;
    }
    startPicture();
    c.draw();
    renderReadPixels(0, 0, edge, edge, pixels.data());
    headlessCloseGl();
    renderUseBackend(RenderBackend::Gl11);
    return pixels;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    for (size_t k = 0; k < a.size(); k++) largest = std::max(largest, std::abs(int(a[k]) - int(b[k])));
    return largest;
}

// Counts pixels, not channels: the first channel that is off settles a pixel. A difference of
// exactly the allowance does not count.
int pixelsOff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by) {
    int off = 0;
    for (size_t p = 0; p < a.size(); p += 4)
        for (int c = 0; c < 4; c++)
            if (std::abs(int(a[p + c]) - int(b[p + c])) > by) {
                off++;
                break;
            }
    return off;
}

TEST(Gles3Backend, DrawsWhatGl11Draws) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> gl11 = drawOn(HeadlessApi::DesktopGl, RenderBackend::Gl11, c);
        const std::vector<uint8_t> gles3 = drawOn(HeadlessApi::Es3, RenderBackend::Gles3, c);
        // The sphere-map case's bound of 255 admits any difference, so there the count of
        // differing pixels below is the real test.
        EXPECT_LE(largestDifference(gl11, gles3), c.bound);
        // Every case changes the picture from its clear colour.
        std::vector<uint8_t> cleared = drawOn(HeadlessApi::DesktopGl, RenderBackend::Gl11, Case{"", [] {}, 0});
        // Two backends that both drew nothing would agree perfectly; over 100 of the 4096 pixels
        // must have changed.
        EXPECT_GT(pixelsOff(gl11, cleared, 8), 100);
        // Even with nearest texels nearly every pixel agrees.
        EXPECT_LE(pixelsOff(gl11, gles3, 8), 12);
    }
}

// GL ES has no GL_CLAMP: a clamped texture is clamped to its edge texels, where GL 1.1
// blends the edge texel with the border (transparent black) over the outer half
// texel and beyond. Over a quad whose coordinates run from -1/2 to 3/2, the middle
// of the texture must agree and the clamped margins must not.
TEST(Gles3Backend, ClampsToTheEdgeWhereGl11BlendsTheBorder) {
    // Its bound of 0 goes unread, as this test makes its own comparison by region.
    const Case clamped{"a clamped texture beyond its edges",
                       [] {
                           Vertex quad[4] = {{{-0.5f, -0.5f}, {0, 0, 1}, {-1, -1, 0}, {}},
                                             {{1.5f, -0.5f}, {0, 0, 1}, {1, -1, 0}, {}},
                                             {{1.5f, 1.5f}, {0, 0, 1}, {1, 1, 0}, {}},
                                             {{-0.5f, 1.5f}, {0, 0, 1}, {-1, 1, 0}, {}}};
                           const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
                           renderVertexArrays(RenderVertexArrays{quad[0].position, quad[0].normal, quad[0].texCoord,
                                                                 quad[0].colour, sizeof(Vertex)});
                           // Linear filtering matters here: it is what blends the border into the
                           // edge texels on GL 1.1.
                           renderBindTexture(checkerTexture(true, false));
                           renderEnable(RenderSwitch::Texturing);
                           renderColour(1, 1, 1, 1);
                           renderDrawTriangles(indices, 6);
                       },
                       0};
    const std::vector<uint8_t> gl11 = drawOn(HeadlessApi::DesktopGl, RenderBackend::Gl11, clamped);
    const std::vector<uint8_t> gles3 = drawOn(HeadlessApi::Es3, RenderBackend::Gles3, clamped);
    int middleLargest = 0, marginsOff = 0, margins = 0;
    for (int y = 0; y < edge; y++)
        for (int x = 0; x < edge; x++) {
            // Coordinates at the pixel's centre. Column 15 gives -0.5 + 31 / 64, just below 0, and
            // column 16 just above, so the texture covers columns 16 to 47.
            const float s = -0.5f + 2 * (x + 0.5f) / edge, t = -0.5f + 2 * (y + 0.5f) / edge;
            // Half a texel is 1/16 = 0.0625, so keeping 0.1 away from the edges avoids the
            // border's blend. The strips in between belong to neither region.
            const bool middle = s > 0.1f && s < 0.9f && t > 0.1f && t < 0.9f;
            const bool margin = s < 0 || s > 1 || t < 0 || t > 1;
            int largest = 0;
            for (int c = 0; c < 4; c++) {
                const size_t k = (static_cast<size_t>(y) * edge + x) * 4 + c;
                largest = std::max(largest, std::abs(int(gl11[k]) - int(gles3[k])));
            }
            if (middle) middleLargest = std::max(middleLargest, largest);
            if (margin) margins++, marginsOff += largest > 8;
        }
    EXPECT_LE(middleLargest, 2);
    // The margins hold 4096 - 32 * 32 = 3072 pixels, so more than 1536 must differ visibly.
    EXPECT_GT(marginsOff, margins / 2);
    // Left of the texture GL ES repeats each row's edge texel: one colour from x = 0 to s = 0.
    int notHeld = 0;
    // Compares columns 1 to 15 with column 0 of the same row. The match must be exact, since
    // clamping gives them all the same coordinate.
    for (int y = 0; y < edge; y++)
        for (int x = 1; - 0.5f + 2 * (x + 0.5f) / edge < 0; x++)
            for (int c = 0; c < 4; c++) notHeld += gles3[(y * edge + x) * 4 + c] != gles3[y * edge * 4 + c];
    EXPECT_EQ(notHeld, 0);
}

TEST(Gles3Backend, KeepsTheMatrixStacksAsGl11Does) {
    // Indexed by backend, then by matrix: model-view inside the push, model-view after the pop,
    // projection.
    float matrices[2][3][16];
    for (int k = 0; k < 2; k++) {
        ASSERT_TRUE(renderUseBackend(k ? RenderBackend::Gles3 : RenderBackend::Gl11));
        ASSERT_TRUE(headlessOpenGl(edge, edge, k ? HeadlessApi::Es3 : HeadlessApi::DesktopGl));
        startPicture();
        perspective();
        renderPushMatrix();
        renderRotate(-70, 0, 0, 1);
        renderRotate(33, 1, 0, 0);
        renderGetMatrix(RenderMatrix::ModelView, matrices[k][0]);
        renderPopMatrix();
        renderGetMatrix(RenderMatrix::ModelView, matrices[k][1]);
        renderGetMatrix(RenderMatrix::Projection, matrices[k][2]);
        headlessCloseGl();
    }
    renderUseBackend(RenderBackend::Gl11);
    // The allowance grows with the entry: 1e-5 around 0, 4e-5 for an entry of 3.
    for (int m = 0; m < 3; m++)
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(matrices[0][m][i], matrices[1][m][i], 1e-5f * (1 + std::fabs(matrices[0][m][i])))
                << "matrix " << m << " entry " << i;
}

#if defined(ISOLINE_CHECKED)
// render.h's rules are checked before a call reaches a backend, so the GL ES 3
// backend is held to the very rules GL 1.1 is, with the same bookkeeping (the stacks'
// depths, whether arrays were given).
TEST(Gles3Backend, BrokenRulesStopTheCheckedBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static, so that the lambdas can use it without a capture, which would keep them from
    // converting to plain function pointers.
    static const uint32_t indices[4] = {0, 1, 2, 3};
    const struct {
        const char* rule;
        void (*breach)();
    } breaches[] = {
        {"a pop never takes a stack's last entry", [] { renderPopMatrix(); }},
        {"a push never overflows its stack",
         [] {
             // As in the expected message, the second push is meant to find the texture stack
             // full.
             renderSelectMatrix(RenderMatrix::Texture);
             renderPushMatrix();
             renderPushMatrix();
         }},
        {"the frustum's near and far distances are positive", [] { renderFrustum(-1, 1, -1, 1, 0, 10); }},
        {"triangles take a multiple of three indices", [] { renderDrawTriangles(indices, 4); }},
        {"a draw has its indices and vertex arrays", [] { renderDrawTriangles(indices, 3); }},
        {"a static mesh has its indices and vertex arrays", [] { renderMakeStaticMesh(nullptr, 1, indices, 3); }},
        {"a static mesh drawn was made by renderMakeStaticMesh", [] { renderDrawStaticMesh(0); }},
        {"a clear names the colour buffer, the depth buffer or both", [] { renderClear(4); }},
        {"a texture's edge is a power of two",
         [] { renderUploadTexture(renderMakeTexture(), 3, nullptr, false, false); }},
        {"a read-back has pixels",
         [] {
             RenderReadback readback;
             renderReadbackOpen(&readback, 0, edge);
         }},
    };
    ASSERT_TRUE(renderUseBackend(RenderBackend::Gles3));
    ASSERT_TRUE(headlessOpenGl(edge, edge, HeadlessApi::Es3));
    // No vertex arrays are given after this, which the draw and static-mesh breaches depend on.
    // The four-index draw lacks them too, so its count must be checked first.
    renderStartUp();
    // Each breach runs in its own child process, so none affects the next. The rule is matched as
    // a pattern against what the child prints, so its wording must follow the checks' messages.
    for (const auto& b : breaches) EXPECT_DEATH(b.breach(), b.rule);
    headlessCloseGl();
    renderUseBackend(RenderBackend::Gl11);
}
#endif

}  // namespace
