#include "platform/startup_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* startupCalloc(size_t bytes) {
    void* block = std::calloc(1, bytes > 0 ? bytes : 1);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Only whole pages inside the block; a kernel without the request refuses it and
    // the pages come by faults as before.
    constexpr size_t page = 4096, large = 1 << 20;
    if (block && bytes >= large) {
        const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#endif
    return block;
}
