// Captures draw a run of a scene's objects into a square at window pixel (0, 48)
// and copy it into a texture; the glyph atlas pass draws each glyph there once and
// reduces the read-back to a 32 x 32 tile of slot 29.
#include "timeline/capture.h"

#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "platform/platform.h"
#include "render/render.h"
#include "textures/material.h"
#include "timeline/draw_culling.h"
#include "timeline/scenes.h"
#include "timeline/state.h"
#include "timeline/views.h"

namespace {

constexpr int squareX = 0, squareY = 48;
constexpr int atlasSlot = 29;
constexpr int atlasSquare = 128;

// The relief rim and the face of a glyph: drawn in this order at one depth, so
// later rows cover earlier ones (less-or-equal) and the face lies on top.
struct OutlineRow {
    uint8_t offsetBits;  // 0x01 x +, 0x02 x - (wins), 0x04 y +, 0x08 y - (wins)
    uint8_t slot;
};
constexpr OutlineRow glyphOutlineRows[] = {
    {0x05, 27},  // constant white
    {0x0A, 26},  // constant black
    {0x06, 28},  // constant grey 128
    {0x09, 26},  // constant black
    {0x00, 37},  // picture 3
};
constexpr float outlineOffset = 0.025f;

float offsetOf(uint8_t bits, uint8_t plus, uint8_t minus) {
    if (bits & minus) return -outlineOffset;
    if (bits & plus) return outlineOffset;
    return 0.0f;
}

}  // namespace

void allocateAtlasReadback() {
    timelineState.atlasReadbackImage =
        static_cast<uint8_t*>(platformAllocate(atlasSquare * atlasSquare * 4 + 32 * 32 * 4));
    timelineState.atlasTileImage = timelineState.atlasReadbackImage + atlasSquare * atlasSquare * 4;
}

CaptureTarget captureTarget(uint16_t flags) {
    if (flags & Capture64) return CaptureTarget{64, 30};
    if (flags & Capture128) return CaptureTarget{128, 7};
    return CaptureTarget{32, 30};
}

void captureDraw(uint16_t flags, uint16_t mesh, const SceneObject* object) {
    const CaptureTarget target = captureTarget(flags);
    if (!timelineState.captureOpen) {
        renderDisable(RenderSwitch::ScissorTest);
        timelineState.tracked.scissorTest = false;
        settleBackdropDepth();  // owed in the view's viewport
        renderViewport(squareX, squareY, target.size, target.size);
        timelineState.captureOpen = true;
        timelineState.captureX = squareX;
        timelineState.captureY = squareY;
        setVisibleBox(0, 0, target.size, target.size);
    }
    drawObjectMesh(flags, mesh, object);
    if (flags & CaptureEnd) {
        renderBindTexture(textureSlot(target.slot).texture);
        renderCopyToTexture(squareX, squareY, target.size, target.size);
        restorePictureViewport();
        // The scissor test is still off: the whole window is cleared, including
        // what earlier tracks drew in this frame.
        renderDepthWrites(true);
        renderClear(RenderColourBuffer | RenderDepthBuffer);
        forgetBackdropDepth();
        renderEnable(RenderSwitch::ScissorTest);
        timelineState.tracked.scissorTest = true;
        timelineState.captureOpen = false;
    }
}

void reduceTile(const uint8_t* readback, uint8_t* tile) {
    for (int by = 0; by < 32; by++) {
        for (int bx = 0; bx < 32; bx++) {
            unsigned red = 0, green = 0, blue = 0, c = 0;
            for (int y = 0; y < 4; y++) {
                const uint8_t* p = readback + ((by * 4 + y) * atlasSquare + bx * 4) * 4;
                for (int x = 0; x < 4; x++, p += 4) {
                    if (p[0] == 0 && p[1] == 255) continue;  // the green background
                    red += p[0];
                    green += p[1];
                    blue += p[2];
                    c++;
                }
            }
            uint8_t* out = tile + (by * 32 + bx) * 4;
            out[0] = static_cast<uint8_t>(c ? red / c : 0);
            out[1] = static_cast<uint8_t>(c ? green / c : 0);
            out[2] = static_cast<uint8_t>(c ? blue / c : 0);
            out[3] = static_cast<uint8_t>((255 * c) >> 4);
        }
    }
}

void averageTile() {
    renderReadPixels(squareX, squareY, atlasSquare, atlasSquare, timelineState.atlasReadbackImage);
    reduceTile(timelineState.atlasReadbackImage, timelineState.atlasTileImage);
}

bool bakeGlyphAtlas() {
    if (!glyphAtlasFits(timelineState.windowWidth, timelineState.windowHeight)) return false;
    if (!setupView(0)) return false;
    renderLoadIdentity();
    renderEnable(RenderSwitch::SphereMap);
    renderViewport(squareX, squareY, atlasSquare, atlasSquare);
    renderDisable(RenderSwitch::CullBackFaces);
    renderClearColour(0.0f, 1.0f, 0.0f, 1.0f);
    for (int g = 0; g < glyphCount; g++) {
        renderClear(RenderColourBuffer | RenderDepthBuffer);
        const float* box = glyphBox(g);
        for (const OutlineRow& row : glyphOutlineRows) {
            renderPushMatrix();
            renderBindTexture(textureSlot(row.slot).texture);
            // Negative scales (x0 < x1): the glyph fills a unit square turned by 180
            // degrees; the glyph quads map their tile turned back.
            renderScale(1.0f / (box[0] - box[2]), 1.0f / (box[1] - box[3]), 1.0f);
            renderTranslate(-(box[0] + box[2]) / 2, -(box[1] + box[3]) / 2, 0.0f);
            renderTranslate(offsetOf(row.offsetBits, 0x01, 0x02), offsetOf(row.offsetBits, 0x04, 0x08), -0.51f);
            drawMesh(firstGlyphMesh + g);
            renderPopMatrix();
        }
        renderBindTexture(textureSlot(atlasSlot).texture);
        averageTile();
        renderUpdateTexture(32 * (g % 8), 32 * (g / 8), 32, 32, timelineState.atlasTileImage);
    }
    renderEnable(RenderSwitch::CullBackFaces);
    renderClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    renderClear(RenderColourBuffer | RenderDepthBuffer);
    restorePictureViewport();
    timelineState.glyphAtlasDone = true;
    return true;
}
