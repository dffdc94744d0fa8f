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

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(STARTUP_MEMORY_CHECKED)

// Blocks are carved from chunks of transparent huge pages. Under a virtual machine's
// shadow page tables the first touch of each 4 KiB page costs microseconds, and
// start-up writes tens of MiB that it never frees; a 2 MiB page costs one fault.
// (Under AddressSanitizer every block stays its own calloc, so overruns between
// blocks are caught.)
namespace {

constexpr size_t hugePage = size_t{2} << 20;
constexpr size_t chunkBytes = size_t{16} << 20;
constexpr size_t blockAlignment = 64;  // a cache line, more than any scalar needs

std::mutex arenaMutex;  // the calling thread and start-up's workers allocate at once
uint8_t* chunkNext = nullptr;
uint8_t* chunkEnd = nullptr;

// bytes (a multiple of hugePage) of fresh zero pages starting on a huge-page
// boundary; none when memory runs out.
uint8_t* mapHugePages(size_t bytes) {
    void* raw = mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t rawStart = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (rawStart + hugePage - 1) & ~(hugePage - 1);
    if (start > rawStart) munmap(raw, start - rawStart);
    if (rawStart + hugePage > start) munmap(reinterpret_cast<void*>(start + bytes), rawStart + hugePage - start);
    madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);  // refused: 4 KiB pages as before
    return reinterpret_cast<uint8_t*>(start);
}

}  // namespace

void* startupCalloc(size_t bytes) {
    const size_t rounded = ((bytes > 0 ? bytes : 1) + blockAlignment - 1) & ~(blockAlignment - 1);
    if (rounded > chunkBytes / 2) return mapHugePages((rounded + hugePage - 1) & ~(hugePage - 1));
    const std::lock_guard<std::mutex> lock(arenaMutex);
    if (rounded > static_cast<size_t>(chunkEnd - chunkNext)) {
        uint8_t* chunk = mapHugePages(chunkBytes);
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
