// Start-up allocations of the texture build.
#pragma once

#include <cstddef>
#include <cstdint>

// Zero-filled bytes from the heap; when none can be had the process ends with
// status 1 (platformExit), as every start-up allocation failure does.
uint8_t* allocateTextureBytes(size_t size);
