#include "textures/texel_assembly.h"

// TEMPORARY until the pictures are committed: weak references so that the
// programs link without them (a missing picture then reads as empty input).
#pragma weak assetPicture0
#pragma weak assetPicture1
#pragma weak assetPicture2
#pragma weak assetPicture3
#pragma weak assetPicture4
#pragma weak assetPicture5
#pragma weak assetPicture6

namespace {
EmbeddedAsset pictureOrNone(EmbeddedAsset (*accessor)()) {
    return accessor ? accessor() : EmbeddedAsset{nullptr, 0};
}
}  // namespace

const EmbeddedAsset* embeddedPictures() {
    static const EmbeddedAsset pictures[pictureCount] = {
        pictureOrNone(assetPicture0), pictureOrNone(assetPicture1), pictureOrNone(assetPicture2),
        pictureOrNone(assetPicture3), pictureOrNone(assetPicture4), pictureOrNone(assetPicture5),
        pictureOrNone(assetPicture6),
    };
    return pictures;
}
