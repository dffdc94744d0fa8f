#include "platform/startup_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>

#include <mutex>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define STARTUP_MEMORY_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARTUP_MEMORY_CHECKED 1
#endif
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE) && !defined(STARTUP_MEMORY_CHECKED)

// Under this machine's virtual page tables the first touch of a 4 KiB page costs
// about 11 microseconds. Large blocks (the vertex array, the field grids) are
// written whole: they are given all their pages in one request. Small blocks (the
// index arrays, tables, boxes) are written in part, a page here and there: they are
// carved from chunks of transparent huge pages, one fault per 2 MiB. (A huge page
// zeroes all of its 2 MiB at its first touch, which costs more than one request for
// the 4 KiB pages of a block that is written whole.) Under AddressSanitizer every
// block stays its own calloc, so overruns between blocks are caught.
namespace {

constexpr size_t page = 4096, hugePage = size_t{2} << 20;
constexpr size_t largeBlock = size_t{1} << 20;
constexpr size_t chunkBytes = size_t{8} << 20;  // holds many small blocks
constexpr size_t blockAlignment = 64;           // a cache line, more than any scalar needs

std::mutex arenaMutex;  // the calling thread and start-up's workers allocate at once
uint8_t* chunkNext = nullptr;
uint8_t* chunkEnd = nullptr;

// chunkBytes of fresh zero pages starting on a huge-page boundary; none when
// memory runs out.
uint8_t* mapHugePageChunk() {
    void* raw = mmap(nullptr, chunkBytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t rawStart = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (rawStart + hugePage - 1) & ~(hugePage - 1);
    if (start > rawStart) munmap(raw, start - rawStart);
    if (rawStart + hugePage > start) munmap(reinterpret_cast<void*>(start + chunkBytes), rawStart + hugePage - start);
    madvise(reinterpret_cast<void*>(start), chunkBytes, MADV_HUGEPAGE);  // refused: 4 KiB pages
    return reinterpret_cast<uint8_t*>(start);
}

void* populatedCalloc(size_t bytes) {
    void* block = std::calloc(1, bytes);
    if (block) {
        // Only whole pages inside the block; a kernel without the request refuses it
        // and the pages come by faults.
        const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
    return block;
}

}  // namespace

void* startupCalloc(size_t bytes) {
    if (bytes >= largeBlock) return populatedCalloc(bytes);
    const size_t rounded = ((bytes > 0 ? bytes : 1) + blockAlignment - 1) & ~(blockAlignment - 1);
    const std::lock_guard<std::mutex> lock(arenaMutex);
    if (rounded > static_cast<size_t>(chunkEnd - chunkNext)) {
        uint8_t* chunk = mapHugePageChunk();
        if (!chunk) return nullptr;
        chunkNext = chunk;
        chunkEnd = chunk + chunkBytes;
    }
    void* block = chunkNext;
    chunkNext += rounded;
    return block;
}

#else

void* startupCalloc(size_t bytes) { return std::calloc(1, bytes > 0 ? bytes : 1); }

#endif
