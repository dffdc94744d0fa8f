// Render-to-texture: captures of a run of scene objects into texture slot 7 or 30,
// and the once-per-run glyph atlas pass into slot 29. Both draw into a square whose
// lower-left corner is window pixel (0, 48), at most 128 wide and 176 up.
#pragma once

#include <cstdint>

struct SceneObject;

// Allocates the read-back area (status 1 if memory runs out); start-up step 8.
void allocateAtlasReadback();

struct CaptureTarget {
    int size;  // square edge in pixels
    int slot;  // texture slot the square is copied into
};
// The square and slot that an object's render flags choose.
CaptureTarget captureTarget(uint16_t flags);

// Draws an object flagged Capture into the square, opening the capture if needed;
// with CaptureEnd copies the square into the target slot and clears the window.
// object: the object whose mesh this is, or null (drawObjectMesh).
void captureDraw(uint16_t flags, uint16_t mesh, const SceneObject* object);
// Start-up, once the glyph meshes and the texture table are built: draws the 42
// glyphs with their outline rows and stores their tiles in slot 29, then clears the
// window to black. False (nothing drawn) when the window is smaller than the
// square needs (glyphAtlasFits); drawTracks then bakes it before the first frame
// drawn in a window big enough.
bool bakeGlyphAtlas();
// Reads the 128 x 128 square back and reduces it to one glyph's 32 x 32 tile.
void averageTile();
// The reduction alone: 4 x 4 blocks, green background (red 0, green 255) skipped,
// mean colour of the rest, alpha (255 c) >> 4.
void reduceTile(const uint8_t* readback, uint8_t* tile);
