// When the layer hands work to the rasteriser and how copies into textures are made,
// on a real headless context: the queued-work count the flushes follow, and copies
// whose texels are the window's whichever way the backend makes them.
#include "platform/headless/headless.h"
#include "render/flush_policy.h"
#include "render/render.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class FlushPolicy : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(headlessOpenGl(64, 64)); }
    static void TearDownTestSuite() { headlessCloseGl(); }
    void SetUp() override {
        renderStartUp();
        renderViewport(0, 0, 64, 64);
        renderVertexArrays(RenderVertexArrays{vertices, vertices, vertices, nullptr, 3 * sizeof(float)});
    }
    // Two triangles off screen: queued and binned, nothing drawn.
    static constexpr float vertices[] = {5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0};
};

std::vector<uint8_t> texelsOfBound(int width, int height) {
    std::vector<uint8_t> texels(static_cast<size_t>(width * height * 4));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Two triangles off screen: queued and binned, nothing drawn.
constexpr float offScreen[] = {5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0};
constexpr uint32_t offScreenQuad[] = {0, 1, 2, 0, 2, 3};

// The count on whichever backend is chosen, from a fresh start of the layer.
void countsQueuedWorkUntilSomethingEmptiesTheQueue() {
    renderStartUp();
    renderViewport(0, 0, 64, 64);
    renderVertexArrays(RenderVertexArrays{offScreen, offScreen, offScreen, nullptr, 3 * sizeof(float)});
    EXPECT_EQ(flushPolicyQueuedNanoseconds(), 0);
    renderDrawTriangles(offScreenQuad, 6);
    const int64_t oneDraw = flushPolicyQueuedNanoseconds();
    EXPECT_GT(oneDraw, 0);
    renderDrawTriangles(offScreenQuad, 6);
    EXPECT_EQ(flushPolicyQueuedNanoseconds(), 2 * oneDraw);

    // A static mesh's replay counts every pass's triangles, once per replay.
    const RenderPass* passes[3] = {nullptr, nullptr, nullptr};
    const uint32_t mesh = renderMakeStaticMesh(passes, 3, offScreenQuad, 6);
    ASSERT_NE(mesh, 0u);
    EXPECT_EQ(flushPolicyQueuedNanoseconds(), 2 * oneDraw);  // making it queues nothing
    renderDrawStaticMesh(mesh);
    EXPECT_GT(flushPolicyQueuedNanoseconds() - 2 * oneDraw, oneDraw);  // more triangles than one pass's

    uint8_t pixel[4];
    const struct {
        const char* what;
        void (*empty)(uint8_t*);
    } emptiers[] = {
        {"flush", [](uint8_t*) { renderFlush(); }},
        {"finish", [](uint8_t*) { renderFinish(); }},
        {"read-back", [](uint8_t* out) { renderReadPixels(0, 0, 1, 1, out); }},
        {"copy",
         [](uint8_t*) {
             renderBindTexture(renderMakeTexture());
             renderCopyToTexture(0, 0, 2, 2);
         }},
    };
    for (const auto& e : emptiers) {
        SCOPED_TRACE(e.what);
        renderDrawTriangles(offScreenQuad, 6);
        EXPECT_GT(flushPolicyQueuedNanoseconds(), 0);
        e.empty(pixel);
        EXPECT_EQ(flushPolicyQueuedNanoseconds(), 0);
    }

    // Past the threshold the policy flushes by itself: the count never grows without bound.
    int64_t highest = 0;
    for (int k = 0; k < 10000; k++) {
        renderDrawTriangles(offScreenQuad, 6);
        highest = std::max(highest, flushPolicyQueuedNanoseconds());
    }
    EXPECT_LT(highest, 10000 * oneDraw);
}

TEST_F(FlushPolicy, CountsQueuedWorkUntilSomethingEmptiesTheQueue) {
    countsQueuedWorkUntilSomethingEmptiesTheQueue();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The policy belongs to the layer, not to a backend: the GL ES 3 backend's draws,
// static meshes, copies and read-backs are counted and emptied the same way.
TEST(FlushPolicyOnGles3, CountsQueuedWorkUntilSomethingEmptiesTheQueue) {
    ASSERT_TRUE(renderUseBackend(RenderBackend::Gles3));
    ASSERT_TRUE(headlessOpenGl(64, 64, HeadlessApi::Es3));
    countsQueuedWorkUntilSomethingEmptiesTheQueue();
    headlessCloseGl();
    renderUseBackend(RenderBackend::Gl11);
}

// Each copy holds the window as it was at the copy, whether it redefines the texture
// (a new size) or copies into it in place (the size it has, from an upload or a copy),
// and a draw after it samples the new texels.
TEST_F(FlushPolicy, EveryCopyHoldsTheWindowAsItWas) {
    const uint32_t texture = renderMakeTexture();
    std::vector<uint8_t> grey(4 * 4 * 4, 128);
    renderUploadTexture(texture, 4, grey.data(), true, true);
    const struct {
        int size;
        uint8_t red, green, blue;
    } copies[] = {
        {4, 255, 0, 0},    // the uploaded size: in place
        {4, 0, 255, 0},    // again in place
        {2, 0, 0, 255},    // a new size
        {2, 255, 255, 0},  // in place at the new size
        {4, 0, 255, 255},  // back to the first
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.size);
        renderClearColour(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1.0f);
        renderClear(RenderColourBuffer);
        renderBindTexture(texture);
        renderCopyToTexture(8, 8, c.size, c.size);
        // Queued after the copy, so a copy made later than it would hold black.
        renderClearColour(0.0f, 0.0f, 0.0f, 1.0f);
        renderClear(RenderColourBuffer);
        const std::vector<uint8_t> texels = texelsOfBound(c.size, c.size);
        for (int k = 0; k < c.size * c.size; k++) {
            ASSERT_EQ(texels[4 * k], c.red);
            ASSERT_EQ(texels[4 * k + 1], c.green);
            ASSERT_EQ(texels[4 * k + 2], c.blue);
        }

        // A textured draw over the whole window shows the copied colour.
        static constexpr float screen[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        static constexpr uint32_t whole[] = {0, 1, 2, 0, 2, 3};
        renderVertexArrays(RenderVertexArrays{screen, screen, screen + 3, nullptr, 5 * sizeof(float)});
        renderEnable(RenderSwitch::Texturing);
        renderColour(1.0f, 1.0f, 1.0f, 1.0f);
        renderDrawTriangles(whole, 6);
        renderDisable(RenderSwitch::Texturing);
        uint8_t pixel[4] = {};
        renderReadPixels(32, 32, 1, 1, pixel);
        EXPECT_EQ(pixel[0], c.red);
        EXPECT_EQ(pixel[1], c.green);
        EXPECT_EQ(pixel[2], c.blue);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
