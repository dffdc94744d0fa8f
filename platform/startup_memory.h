// The zero-filled blocks behind every backend's platformAllocate.
#pragma once

#include <cstddef>

// bytes (0 counts as 1) of zero-filled memory, aligned for any scalar; none when
// memory runs out. Never to be freed: on Linux small blocks are carved from chunks
// of transparent huge pages, and large blocks are given their pages at once (start-up
// writes them all, and one request costs far less than a fault per page); elsewhere,
// and under AddressSanitizer, calloc.
void* startupCalloc(size_t bytes);
