// The glyph map: character codes to glyph numbers + 1.
#include "text/text_pages.h"

#include "geometry/mesh_generators.h"
#include "platform/platform.h"
#include "text/state.h"

#include <cstdlib>

void buildGlyphMap() {
    uint32_t*& glyphIndex = textState.glyphIndex;
    glyphIndex = static_cast<uint32_t*>(platformAllocate(glyphIndexSize * sizeof *glyphIndex));
    // The cast keeps codes above 127 from becoming negative indices where char is signed, which
    // would write before the table's start.
    for (int g = 0; g < glyphCount; g++) glyphIndex[static_cast<unsigned char>(glyphString[g])] = g + 1;
}
