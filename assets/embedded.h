// The assets compiled into the programs (see assets/CMakeLists.txt).
#pragma once

#include <cstdint>

struct EmbeddedAsset {
    const uint8_t* data;
    uint32_t size;  // bytes
};
