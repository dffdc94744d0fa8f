// Start-up allocations of the texture build.
#pragma once

#include <cstddef>
#include <cstdint>

// Zero-filled start-up bytes (platformAllocate), never freed; when none can be had
// the process ends with status 1 (platformExit), as every start-up allocation failure does.
uint8_t* allocateTextureBytes(size_t size);
// Zero-filled heap bytes that the caller gives back with free(); status 1 when none
// can be had. For the decoded pictures, which live only while a slot is assembled.
uint8_t* allocateScratchBytes(size_t size);
