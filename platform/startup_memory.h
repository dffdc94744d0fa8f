// The zero-filled blocks behind every backend's platformAllocate.
#pragma once

#include <cstddef>

// calloc(1, bytes) (bytes 0 counts as 1); none when memory runs out. Large blocks
// are given their pages at once where the system can: start-up writes them all, and
// one request costs far less than a page fault per page.
void* startupCalloc(size_t bytes);
