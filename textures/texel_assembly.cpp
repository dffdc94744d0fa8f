#include "textures/texel_assembly.h"

#include "textures/channels.h"
#include "textures/hsv.h"
#include "textures/jpeg_picture.h"
#include "textures/material.h"
#include "textures/tone_maps.h"

#include <cstdlib>
#include <cstring>

namespace {

// Pixels of a decoded picture that feed a slot of count texels: all of them, or
// fewer when the picture is smaller than its slot (the rest of the slot gets zero).
size_t usablePixels(const JpegPicture& picture, size_t count) {
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    return pixels < count ? pixels : count;
}

void assemblePicture(const TextureDescriptor& descriptor, const TexelSources& sources, size_t count, uint8_t* texels) {
    const EmbeddedAsset& colourAsset = sources.pictures[descriptor.sources[0]];
    JpegPicture colour;
    decodeJpegPicture(colourAsset.data, colourAsset.size, &colour);
    std::memset(texels, 0, count * 4);
    const size_t colourPixels = usablePixels(colour, count);
    std::memcpy(texels, colour.pixels, colourPixels * 4);  // decoded alpha is 255: opaque
    std::free(colour.pixels);
    if (descriptor.sources[3] != 0) {
        const EmbeddedAsset& alphaAsset = sources.pictures[descriptor.sources[3]];
        JpegPicture alpha;
        decodeJpegPicture(alphaAsset.data, alphaAsset.size, &alpha);
        const size_t alphaPixels = usablePixels(alpha, count);
        for (size_t k = 0; k < count; k++) texels[k * 4 + 3] = k < alphaPixels ? alpha.pixels[k * 4 + 1] : 0;
        std::free(alpha.pixels);
    } else {
        for (size_t k = 0; k < count; k++) texels[k * 4 + 3] = 255;
    }
}

void assembleProcedural(const TextureDescriptor& descriptor, const TexelSources& sources, size_t count,
                        uint8_t* texels) {
    const uint8_t* p = sources.channel(descriptor.sources[0]);
    const uint8_t* q = sources.channel(descriptor.sources[1]);
    const uint8_t* r = sources.channel(descriptor.sources[2]);
    const bool alphaChannel = (descriptor.flags & MAT_ALPHA_CHANNEL) != 0;
    const uint8_t* w = alphaChannel ? sources.channel(descriptor.sources[3]) : nullptr;
    const bool rgb = (descriptor.flags & MAT_RGB) != 0;
    const uint8_t* mapP = toneMapEntries(descriptor.maps[0]);
    const uint8_t* mapQ = toneMapEntries(descriptor.maps[1]);
    const uint8_t* mapR = toneMapEntries(descriptor.maps[2]);
    const uint8_t* mapW = toneMapEntries(descriptor.maps[3]);
    for (size_t k = 0; k < count; k++) {
        const uint8_t a = mapP[p[k]];
        const uint8_t b = mapQ[q[k]];
        const uint8_t d = mapR[r[k]];
        const Rgb colour = rgb ? Rgb{a, b, d} : hsvToRgb(a, b, d);
        uint8_t* texel = texels + k * 4;
        texel[0] = colour.red;
        texel[1] = colour.green;
        texel[2] = colour.blue;
        texel[3] = mapW[alphaChannel ? w[k] : descriptor.sources[3]];
    }
}

}  // namespace

TexelSources productionTexelSources() { return {channelTexels, embeddedPictures()}; }

void assembleTexels(const TextureDescriptor& descriptor, const TexelSources& sources, uint8_t* texels) {
    const int edge = slotEdge(descriptor);
    const size_t count = static_cast<size_t>(edge) * static_cast<size_t>(edge);
    if (descriptor.flags & MAT_JPEG)
        assemblePicture(descriptor, sources, count, texels);
    else if (edge == 1)
        std::memcpy(texels, descriptor.sources, 4);
    else
        assembleProcedural(descriptor, sources, count, texels);
}
