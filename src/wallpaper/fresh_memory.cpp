#include "wallpaper/fresh_memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <pthread.h>
#include <sched.h>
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

// A block being mapped by a thread of its own. The block goes when both the thread is done
// and the block was given back, whichever comes last: giving it back never waits.
class AsideMapping {
public:
    AsideMapping(void *block, std::size_t bytes) : block_(block), bytes_(bytes) {}
    ~AsideMapping() { std::free(block_); }
    AsideMapping(const AsideMapping &) = delete;
    AsideMapping &operator=(const AsideMapping &) = delete;

    void map()
    {
        // Only on a core that would otherwise wait: a change keeps both cores busy with the
        // decode and the resize, and a mapping stalls its core until the hypervisor has the
        // page. The first change after a minute in the tray took 1.16-1.21x a warm one with the
        // mapping beside them at their priority, and 0.90-1.25x (median 1.07x) this way. A write
        // that overtakes the mapping maps its page itself, and since the thread may wait long
        // for a core, giving the block back does not wait for it.
        const sched_param none{};
        ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
        auto *start = static_cast<std::uint8_t *>(block_);
        for (std::size_t done = 0; done < bytes_ && !givenBack_.load(std::memory_order_relaxed);
             done += kLargeBlockBytes)
            mapPart(start + done, kLargeBlockBytes);
    }
    void giveBack() { givenBack_.store(true, std::memory_order_relaxed); }

private:
    void *block_;
    std::size_t bytes_;
    std::atomic<bool> givenBack_{false};
};

// The blocks whose mapping may still run, by the block.
class AsideMappings {
public:
    void add(void *block, std::shared_ptr<AsideMapping> mapping)
    {
        const std::lock_guard lock(mutex_);
        mappings_.emplace(block, std::move(mapping));
    }
    // False when the block was not mapped aside.
    bool giveBack(void *block) noexcept
    {
        std::shared_ptr<AsideMapping> mapping;
        {
            const std::lock_guard lock(mutex_);
            const auto found = mappings_.find(block);
            if (found == mappings_.end())
                return false;
            mapping = std::move(found->second);
            mappings_.erase(found);
        }
        mapping->giveBack();
        return true; // freed here, or by its thread when that ends
    }

private:
    std::mutex mutex_;
    std::unordered_map<void *, std::shared_ptr<AsideMapping>> mappings_;
};

AsideMappings &asideMappings()
{
    static AsideMappings *mappings = new AsideMappings; // lives as long as the blocks it knows
    return *mappings;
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
    // it again: 24 MB took 34-58 ms here after a minute, against 2 ms right after it was freed.
    // A canvas is written from its top while the picture is decoded, so a thread maps the
    // block from the top, a huge page at a time, ahead of its writer.
    std::shared_ptr<AsideMapping> mapping;
    try {
        mapping = std::make_shared<AsideMapping>(block, rounded);
    } catch (...) {
        std::free(block);
        throw;
    }
    asideMappings().add(block, mapping); // on failure, `mapping` frees the block
    try {
        std::thread([mapping] { mapping->map(); }).detach();
    } catch (const std::system_error &) {
        mapPart(block, rounded); // no thread to be had: map it here
    }
    return block;
}

void giveBackLargeBlock(void *block) noexcept
{
    if (!asideMappings().giveBack(block))
        std::free(block);
}

} // namespace tolvan
