/*
 * Builds the RGBA texels of one texture slot from its descriptor. assembleTexels takes one of
 * three paths: decoding embedded pictures, copying a single literal colour, or combining built
 * channels through tone maps. The caller supplies a buffer of edge * edge * 4 bytes, and the
 * sources argument decides where channels and pictures come from.
 */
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
    // Only the pixel total counts. Pixels are copied in sequence without rescaling, so rows line
    // up only when the picture is as wide as the slot.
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
    // Zero means no alpha picture, so picture 0 cannot serve as one.
    if (descriptor.sources[3] != 0) {
        const EmbeddedAsset& alphaAsset = sources.pictures[descriptor.sources[3]];
        JpegPicture alpha;
        decodeJpegPicture(alphaAsset.data, alphaAsset.size, &alpha);
        const size_t alphaPixels = usablePixels(alpha, count);
        // The alpha picture's green byte becomes the opacity; for a greyscale JPEG all three
        // colours are equal. Texels beyond its end become fully transparent.
        for (size_t k = 0; k < count; k++) texels[k * 4 + 3] = k < alphaPixels ? alpha.pixels[k * 4 + 1] : 0;
        std::free(alpha.pixels);
    } else {
        // This also covers the part a small picture left at zero, which becomes opaque black.
        for (size_t k = 0; k < count; k++) texels[k * 4 + 3] = 255;
    }
}

void assembleProcedural(const TextureDescriptor& descriptor, const TexelSources& sources, size_t count,
                        uint8_t* texels) {
    const uint8_t* p = sources.channel(descriptor.sources[0]);
    const uint8_t* q = sources.channel(descriptor.sources[1]);
    const uint8_t* r = sources.channel(descriptor.sources[2]);
    const bool alphaChannel = (descriptor.flags & MAT_ALPHA_CHANNEL) != 0;
    // Without an alpha channel, sources[3] is itself the alpha value, and it still passes through
    // the fourth tone map below.
    const uint8_t* w = alphaChannel ? sources.channel(descriptor.sources[3]) : nullptr;
    const bool rgb = (descriptor.flags & MAT_RGB) != 0;
    const uint8_t* mapP = toneMapEntries(descriptor.maps[0]);
    const uint8_t* mapQ = toneMapEntries(descriptor.maps[1]);
    const uint8_t* mapR = toneMapEntries(descriptor.maps[2]);
    const uint8_t* mapW = toneMapEntries(descriptor.maps[3]);
    // Block by block: the tone maps (table look-ups) first, then the colour
    // conversion over whole arrays, then the texels interleaved.
    uint8_t a[hsvBlock] = {}, b[hsvBlock] = {}, d[hsvBlock] = {}, alpha[hsvBlock];
    uint8_t red[hsvBlock], green[hsvBlock], blue[hsvBlock];
    for (size_t start = 0; start < count; start += hsvBlock) {
        // A slot of edge 8 has 64 texels and fills part of one block; edge 128 takes 64 full
        // blocks.
        const size_t n = count - start < hsvBlock ? count - start : hsvBlock;
        for (size_t k = 0; k < n; k++) {
            a[k] = mapP[p[start + k]];
            b[k] = mapQ[q[start + k]];
            d[k] = mapR[r[start + k]];
            alpha[k] = mapW[alphaChannel ? w[start + k] : descriptor.sources[3]];
        }
        // For RGB slots the mapped bytes already are the colours, so they are used without a copy.
        const uint8_t *redOut = a, *greenOut = b, *blueOut = d;
        if (!rgb) {
            hsvToRgbBlock(a, b, d, red, green, blue);  // past n: inputs of an earlier block or 0, unused
            redOut = red;
            greenOut = green;
            blueOut = blue;
        }
        uint8_t* texel = texels + start * 4;
        for (size_t k = 0; k < n; k++, texel += 4) {
            texel[0] = redOut[k];
            texel[1] = greenOut[k];
            texel[2] = blueOut[k];
            texel[3] = alpha[k];
        }
    }
}

}  // namespace

TexelSources productionTexelSources() { return {channelTexels, embeddedPictures()}; }

void assembleTexels(const TextureDescriptor& descriptor, const TexelSources& sources, uint8_t* texels) {
    const int edge = slotEdge(descriptor);
    const size_t count = static_cast<size_t>(edge) * static_cast<size_t>(edge);
    // The picture flag is tested first, so a one-texel slot that carries it is still decoded.
    // Otherwise edge 1 means the four source bytes are the R, G, B and A values themselves,
    // untouched by tone maps or HSV conversion.
    if (descriptor.flags & MAT_JPEG)
        assemblePicture(descriptor, sources, count, texels);
    else if (edge == 1)
        std::memcpy(texels, descriptor.sources, 4);
    else
        assembleProcedural(descriptor, sources, count, texels);
}
