#include "wallpaper/fresh_memory.h"

#include <cstdlib>
#include <limits>
#include <new>

#include <sys/mman.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace tolvan {

void *takeLargeBlock(std::size_t bytes)
{
    if (bytes > std::numeric_limits<std::size_t>::max() - kLargeBlockBytes)
        throw std::bad_alloc();
    const std::size_t rounded = (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
    void *block = std::aligned_alloc(kLargeBlockBytes, rounded);
    if (!block)
        throw std::bad_alloc();
    // Both are requests: where the kernel refuses one, the block works as ordinary memory.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    ::madvise(block, rounded, MADV_POPULATE_WRITE);
    return block;
}

void giveBackLargeBlock(void *block) noexcept
{
    std::free(block);
}

} // namespace tolvan
