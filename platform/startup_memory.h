// The zero-filled blocks behind every backend's platformAllocate.
#pragma once

#include <cstddef>

// bytes (0 counts as 1) of zero-filled memory, aligned for any scalar; none when
// memory runs out. Never to be freed: on Linux the blocks are carved from chunks of
// transparent huge pages (start-up writes them all, and one fault per 2 MiB costs far
// less than one per 4 KiB page); elsewhere, and under AddressSanitizer, calloc.
void* startupCalloc(size_t bytes);
