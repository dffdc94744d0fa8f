// The text pages behaviour and its GL drawing; the layout arithmetic is in
// text_layout.cpp and text_deformers.cpp.
#include "text/text_pages.h"

#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "platform/check.h"

#include <GL/gl.h>

void renderTextPage(const char* text, float lineWidth, float T, float R, float F, float H, float offsetX, float offsetY,
                    float offsetZ, uint8_t mode) {
    glDisableClientState(GL_COLOR_ARRAY);
    PageWalk walk = startPageWalk(text, lineWidth, T, R, F, H, mode);
    PlacedGlyph placed;
    while (nextPageGlyph(walk, placed)) {
        if (!placed.drawn) continue;
        const GlyphPose& pose = placed.pose;
        ISOLINE_ASSERT(placed.glyph >= 0 && placed.glyph < glyphCount, "a placed glyph is one of the font's");
        const int mesh = firstGlyphQuadMesh + placed.glyph;
        glPushMatrix();
        glTranslatef(pose.posX + offsetX, pose.posY + offsetY, pose.posZ + offsetZ);
        glScalef(pose.scaleX, pose.scaleY, 1.0f);
        glRotatef(pose.turnZ, 0.0f, 0.0f, 1.0f);
        glRotatef(pose.turnX, 1.0f, 0.0f, 0.0f);
        glColor4f(pose.tintR, pose.tintG, pose.tintB, pose.tintA);
        glCallList(storeMesh(mesh).displayList);
        if (placed.glow > 0.0f) {
            // The display list holds the atlas's normal state; drawMesh applies the
            // material afresh, so the additive switch takes effect for this one draw.
            Material* atlas = storeMesh(mesh).material;
            const uint32_t atlasFlags = atlas->flags;
            atlas->flags = atlasFlags | MAT_ADDITIVE;
            glColor4f(1.0f, 1.0f, 1.0f, placed.glow);
            drawMesh(mesh);
            atlas->flags = atlasFlags;
        }
        glPopMatrix();
    }
}

void TextPages(SceneObject*, uint32_t, float t) {
    for (const TextPage& page : textPages) {
        if (!textPageShown(page, t)) continue;
        renderTextPage(textPageText(page), page.lineWidth, t - textPageStart(page), 100.0f * page.revealSpan,
                       page.flyTime, 100.0f * page.holdTime, -page.offsetX / 16.0f, -page.offsetY / 16.0f,
                       -page.offsetZ / 16.0f, page.mode);
    }
}
