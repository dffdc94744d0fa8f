// The text pages' mutable state. All of it belongs to the main thread and is filled
// once at start-up (buildGlyphMap, on start-up's mesh worker), read-only afterwards.
#pragma once

#include <cstdint>

struct TextState {
    uint32_t* glyphIndex =
        nullptr;  // glyphIndexSize entries by character code: glyph number + 1, or 0; null until built
};
extern TextState textState;
