#include "textures/texel_assembly.h"

#include "textures/channels.h"
#include "textures/hsv.h"
#include "textures/jpeg_picture.h"
#include "textures/material.h"
#include "textures/tone_maps.h"

#include <cstdlib>
#include <cstring>

namespace {

// Component of pixel k, or 0 past the picture's pixels (a picture smaller than its slot).
uint8_t pictureByte(const JpegPicture& picture, size_t k, int component) {
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    return k < count ? picture.pixels[k * 4 + component] : 0;
}

void assemblePicture(const TextureDescriptor& descriptor, const TexelSources& sources, size_t count,
                     uint8_t* texels) {
    const EmbeddedAsset& colourAsset = sources.pictures[descriptor.sources[0]];
    JpegPicture colour;
    decodeJpegPicture(colourAsset.data, colourAsset.size, &colour);
    JpegPicture alpha = {nullptr, 0, 0};
    const bool hasAlpha = descriptor.sources[3] != 0;
    if (hasAlpha) {
        const EmbeddedAsset& alphaAsset = sources.pictures[descriptor.sources[3]];
        decodeJpegPicture(alphaAsset.data, alphaAsset.size, &alpha);
    }
    for (size_t k = 0; k < count; k++) {
        uint8_t* texel = texels + k * 4;
        texel[0] = pictureByte(colour, k, 0);
        texel[1] = pictureByte(colour, k, 1);
        texel[2] = pictureByte(colour, k, 2);
        texel[3] = hasAlpha ? pictureByte(alpha, k, 1) : 255;
    }
    std::free(colour.pixels);
    std::free(alpha.pixels);
}

void assembleProcedural(const TextureDescriptor& descriptor, const TexelSources& sources, size_t count,
                        uint8_t* texels) {
    const uint8_t* p = sources.channel(descriptor.sources[0]);
    const uint8_t* q = sources.channel(descriptor.sources[1]);
    const uint8_t* r = sources.channel(descriptor.sources[2]);
    const bool alphaChannel = (descriptor.flags & MAT_ALPHA_CHANNEL) != 0;
    const uint8_t* w = alphaChannel ? sources.channel(descriptor.sources[3]) : nullptr;
    const bool rgb = (descriptor.flags & MAT_RGB) != 0;
    for (size_t k = 0; k < count; k++) {
        const uint8_t a = toneMap(descriptor.maps[0], p[k]);
        const uint8_t b = toneMap(descriptor.maps[1], q[k]);
        const uint8_t d = toneMap(descriptor.maps[2], r[k]);
        const Rgb colour = rgb ? Rgb{a, b, d} : hsvToRgb(a, b, d);
        uint8_t* texel = texels + k * 4;
        texel[0] = colour.red;
        texel[1] = colour.green;
        texel[2] = colour.blue;
        texel[3] = toneMap(descriptor.maps[3], alphaChannel ? w[k] : descriptor.sources[3]);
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
