/*
 * Gathers the embedded pictures into one static array, which descriptors index by picture number.
 */
#include "textures/texel_assembly.h"

const EmbeddedAsset* embeddedPictures() {
    static const EmbeddedAsset pictures[pictureCount] = {
        assetPicture0(), assetPicture1(), assetPicture2(), assetPicture3(),
        assetPicture4(), assetPicture5(), assetPicture6(),
    };
    return pictures;
}
