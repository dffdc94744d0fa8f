#include "bench/frames/fill_cost_layer.h"

#include "bench/frames/frame_clocks.h"
#include "render/render.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr double screenMillions = width * height / 1e6;
constexpr int textureEdge = 256;

// The quads of fill_cost.cpp as two triangles each: about one texel of a 256-texel
// texture on a pixel, normals and colours that differ per corner. z = 0 lies at
// window depth 0.5; the priming quad at z = -1 (depth 0) makes the next ones fail.
struct QuadVertex {
    float position[3], normal[3], texCoord[2];
    uint8_t colour[4];
};
QuadVertex quad[4] = {
    {{-1, -1, 0}, {-0.5f, -0.5f, 0.7f}, {0.0f, 0.0f}, {255, 255, 255, 160}},
    {{1, -1, 0}, {0.5f, -0.5f, 0.7f}, {2.5f, 0.0f}, {200, 255, 255, 200}},
    {{1, 1, 0}, {0.5f, 0.5f, 0.7f}, {2.5f, 1.875f}, {255, 200, 255, 240}},
    {{-1, 1, 0}, {-0.5f, 0.5f, 0.7f}, {0.0f, 1.875f}, {255, 255, 200, 180}},
};
constexpr uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};

void setQuadDepth(float z) {
    for (QuadVertex& v : quad) v.position[2] = z;
}

void setSwitch(RenderSwitch which, bool on) {
    if (on)
        renderEnable(which);
    else
        renderDisable(which);
}

RenderBlend blendOf(const FillKind& k) {
    if (k.source == GL_ZERO) return RenderBlend::Darken;
    return k.destination == GL_ONE ? RenderBlend::Add : RenderBlend::Over;
}

RenderDepthTest depthOf(const FillKind& k) {
    if (k.depthFunc == GL_LESS) return RenderDepthTest::Less;
    return k.depthFunc == GL_LEQUAL ? RenderDepthTest::LessEqual : RenderDepthTest::Always;
}

// A texture of the kind's filter and wrap, one per pair, texels of a few colours.
uint32_t textureFor(const FillKind& k) {
    static std::map<std::pair<bool, bool>, uint32_t> made;
    const bool nearest = k.minFilter == GL_NEAREST, clamp = k.wrap != GL_REPEAT;
    uint32_t& name = made[{nearest, clamp}];
    if (name != 0) return name;
    std::vector<uint8_t> texels(textureEdge * textureEdge * 4);
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint8_t>(i * 37 + (i >> 10) * 11);
    name = renderMakeTexture();
    renderUploadTexture(name, textureEdge, texels.data(), clamp, nearest);
    return name;
}

void useKind(const FillKind& k) {
    setSwitch(RenderSwitch::Texturing, k.textured);
    if (k.textured) renderBindTexture(textureFor(k));
    setSwitch(RenderSwitch::SphereMap, k.textured && k.sphereMap);
    renderVertexColours(k.vertexColours);
    setSwitch(RenderSwitch::Blending, k.blend);
    if (k.blend) renderBlend(blendOf(k));
    setSwitch(RenderSwitch::DepthTest, k.depthTest);
    if (k.depthTest) renderDepthTest(depthOf(k));
    renderDepthWrites(k.depthWrite);
    renderColourWrites(k.colourWrite);
}

// Clears depth to 1 (the layer's clear depth) and, for quads meant to fail the
// test, writes depth 0 over the screen first; finished, so that the timed quads
// wait for nothing.
void prepareDepth(const FillKind& k, bool pass) {
    renderDepthWrites(true);
    renderClear(RenderDepthBuffer);
    if (!pass) {
        renderDisable(RenderSwitch::Blending);
        renderDepthTest(RenderDepthTest::Always);
        renderEnable(RenderSwitch::DepthTest);
        renderColourWrites(false);
        setQuadDepth(-1);
        renderDrawTriangles(quadIndices, 6);
        setQuadDepth(0);
        useKind(k);
    }
    renderDepthWrites(k.depthWrite);
    renderFinish();
}

FillSample timeBatch(const FillKind& k, bool pass, int screens, const std::vector<pid_t>& rasterThreads) {
    prepareDepth(k, pass);
    const double raster0 = threadsCpu(rasterThreads), wall0 = clockMilliseconds(CLOCK_MONOTONIC);
    for (int q = 0; q < screens; q++) renderDrawTriangles(quadIndices, 6);
    renderFinish();
    const double millions = screens * screenMillions;
    return FillSample{(threadsCpu(rasterThreads) - raster0) / millions,
                      (clockMilliseconds(CLOCK_MONOTONIC) - wall0) / millions};
}

}  // namespace

std::vector<FillCost> measureFillCostsThroughLayer(const std::vector<FillKind>& kinds,
                                                   const std::vector<pid_t>& rasterThreads, int rounds, int screens) {
    renderViewport(0, 0, width, height);
    renderDisable(RenderSwitch::ScissorTest);
    renderDisable(RenderSwitch::CullBackFaces);
    for (RenderMatrix m : {RenderMatrix::Projection, RenderMatrix::ModelView, RenderMatrix::Texture}) {
        renderSelectMatrix(m);
        renderLoadIdentity();
    }
    renderSelectMatrix(RenderMatrix::ModelView);
    renderColourBytes(255, 255, 255, 200);
    renderVertexArrays(RenderVertexArrays{quad[0].position, quad[0].normal, quad[0].texCoord, quad[0].colour,
                                          static_cast<int>(sizeof(QuadVertex))});
    // One untimed batch of each kind first: the driver makes its shader variants then.
    for (const FillKind& k : kinds) {
        useKind(k);
        timeBatch(k, true, 1, rasterThreads);
    }
    FillSamples samples(kinds.size());
    for (int r = 0; r < rounds; r++) {
        for (size_t i = 0; i < kinds.size(); i++) {
            useKind(kinds[i]);
            samples.addPassed(i, timeBatch(kinds[i], true, screens, rasterThreads));
            if (kinds[i].rejects()) samples.addRejected(i, timeBatch(kinds[i], false, screens, rasterThreads));
        }
    }
    renderColourWrites(true);
    renderDepthWrites(true);
    return samples.medians();
}
