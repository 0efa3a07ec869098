#include "wallpaper/fresh_memory.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <sys/mman.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace tolvan {
namespace {

// Blocks from this size on are mapped by a thread of their own (see takeLargeBlock).
constexpr std::size_t kMappedAsideBytes = std::size_t{8} << 20;

void mapPart(void *start, std::size_t bytes)
{
    ::madvise(start, bytes, MADV_POPULATE_WRITE);
}

// The threads still mapping (or done mapping) a block, by the block; joined when it goes back.
class AsideMappers {
public:
    void add(void *block, std::thread mapper)
    {
        const std::lock_guard lock(mutex_);
        mappers_.emplace(block, std::move(mapper));
    }
    void finish(void *block) noexcept
    {
        std::thread mapper;
        {
            const std::lock_guard lock(mutex_);
            const auto found = mappers_.find(block);
            if (found == mappers_.end())
                return;
            mapper = std::move(found->second);
            mappers_.erase(found);
        }
        mapper.join();
    }

private:
    std::mutex mutex_;
    std::unordered_map<void *, std::thread> mappers_;
};

AsideMappers &asideMappers()
{
    static AsideMappers *mappers = new AsideMappers; // lives as long as the blocks it knows
    return *mappers;
}

} // namespace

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
    if (rounded < kMappedAsideBytes) {
        mapPart(block, rounded);
        return block;
    }
    // Where a hypervisor hands back memory the guest freed a while ago, mapping it anew costs
    // it again: 24 MB took 34 ms here after a minute, against 2 ms right after it was freed.
    // A canvas is written from its top while the picture is decoded, so a thread maps the
    // block from the top, a huge page at a time, ahead of its writer; a write that overtakes
    // it maps its page itself.
    std::thread mapper;
    try {
        mapper = std::thread([block, rounded] {
            auto *start = static_cast<std::uint8_t *>(block);
            for (std::size_t done = 0; done < rounded; done += kLargeBlockBytes)
                mapPart(start + done, kLargeBlockBytes);
        });
    } catch (const std::system_error &) {
        mapPart(block, rounded); // no thread to be had: map it here
        return block;
    }
    try {
        asideMappers().add(block, std::move(mapper));
    } catch (...) {
        if (mapper.joinable())
            mapper.join();
        std::free(block);
        throw;
    }
    return block;
}

void giveBackLargeBlock(void *block) noexcept
{
    asideMappers().finish(block);
    std::free(block);
}

} // namespace tolvan
