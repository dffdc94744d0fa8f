// The assets compiled into the programs (see assets/CMakeLists.txt).
#pragma once

#include <cstdint>

struct EmbeddedAsset {
    const uint8_t* data;
    uint32_t size;  // bytes
};

// Each accessor exists once its file is committed under assets/.
EmbeddedAsset assetMusic();     // music.xm: the XM module
EmbeddedAsset assetPicture0();  // picture-N.jpg: the seven baseline JPEG pictures
EmbeddedAsset assetPicture1();
EmbeddedAsset assetPicture2();
EmbeddedAsset assetPicture3();
EmbeddedAsset assetPicture4();
EmbeddedAsset assetPicture5();
EmbeddedAsset assetPicture6();
EmbeddedAsset assetFont();   // font.bin: the 42 glyph shapes in the glyph stream format
EmbeddedAsset assetPage0();  // page-N.txt: the six page texts; a zero byte follows each
EmbeddedAsset assetPage1();
EmbeddedAsset assetPage2();
EmbeddedAsset assetPage3();
EmbeddedAsset assetPage4();
EmbeddedAsset assetPage5();
