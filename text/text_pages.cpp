// The text pages behaviour and its drawing; the layout arithmetic is in
// text_layout.cpp and text_deformers.cpp.
#include "text/text_pages.h"

#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "platform/check.h"
#include "render/render.h"

void renderTextPage(const char* text, float lineWidth, float T, float R, float F, float H, float offsetX, float offsetY,
                    float offsetZ, uint8_t mode) {
    renderVertexColours(false);
    PageWalk walk = startPageWalk(text, lineWidth, T, R, F, H, mode);
    PlacedGlyph placed;
    while (nextPageGlyph(walk, placed)) {
        // The walk has already moved the pen past this glyph, so skipping it leaves later ones in
        // place; its glow copy is skipped too.
        if (!placed.drawn) continue;
        const GlyphPose& pose = placed.pose;
        ISOLINE_ASSERT(placed.glyph >= 0 && placed.glyph < glyphCount, "a placed glyph is one of the font's");
        const int mesh = firstGlyphQuadMesh + placed.glyph;
        renderPushMatrix();
        // The quad meets these calls in reverse: turn about x, turn about z, scale, then
        // translate. Scaling after the turns stretches a glyph along the page's axes, not its own.
        renderTranslate(pose.posX + offsetX, pose.posY + offsetY, pose.posZ + offsetZ);
        renderScale(pose.scaleX, pose.scaleY, 1.0f);
        renderRotate(pose.turnZ, 0.0f, 0.0f, 1.0f);
        renderRotate(pose.turnX, 1.0f, 0.0f, 0.0f);
        renderColour(pose.tintR, pose.tintG, pose.tintB, pose.tintA);
        renderDrawStaticMesh(storeMesh(mesh).staticMesh);
        if (placed.glow > 0.0f) {
            // The static mesh holds the atlas's normal state; drawMesh applies the
            // material afresh, so the additive switch takes effect for this one draw.
            Material* atlas = storeMesh(mesh).material;
            // The whole flag word is saved and put back, so an additive bit that was already set
            // survives.
            const uint32_t atlasFlags = atlas->flags;
            atlas->flags = atlasFlags | MAT_ADDITIVE;
            renderColour(1.0f, 1.0f, 1.0f, placed.glow);
            drawMesh(mesh);
            atlas->flags = atlasFlags;
        }
        renderPopMatrix();
    }
}

void TextPages(SceneObject*, uint32_t, float t) {
    for (const TextPage& page : textPages) {
        // Each page is tested on its own, so pages whose times overlap are drawn together.
        if (!textPageShown(page, t)) continue;
        // flyTime is already in hundredths, the other two spans are scaled up: revealSpan 5 gives
        // 500. Offsets are negated sixteenths: 24 gives -1.5.
        renderTextPage(textPageText(page), page.lineWidth, t - textPageStart(page), 100.0f * page.revealSpan,
                       page.flyTime, 100.0f * page.holdTime, -page.offsetX / 16.0f, -page.offsetY / 16.0f,
                       -page.offsetZ / 16.0f, page.mode);
    }
}
