#include "wallpaper/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tolvan {
namespace {

// Blocks of every size class hold what is written into them at once, also while a large one is
// still being mapped, and go back whether or not its mapping has finished.
TEST(FreshMemory, BlocksHoldTheirContentsAndGoBackAtAnyTime)
{
    for (const std::size_t bytes : {std::size_t{4096}, kLargeBlockBytes, std::size_t{24} << 20, std::size_t{64} << 20}) {
        SCOPED_TRACE(bytes);
        auto *written = static_cast<std::uint8_t *>(takeLargeBlock(bytes));
        for (std::size_t i = 0; i < bytes; i += 4093)
            written[i] = static_cast<std::uint8_t>(i * 7);
        written[bytes - 1] = 0xA5;
        for (std::size_t i = 0; i < bytes; i += 4093)
            ASSERT_EQ(written[i], static_cast<std::uint8_t>(i * 7)) << i;
        EXPECT_EQ(written[bytes - 1], 0xA5);
        giveBackLargeBlock(written);

        // Given back before anything was written: its mapping may still run.
        giveBackLargeBlock(takeLargeBlock(bytes));
    }

    // Many at once: each goes back on its own.
    std::vector<void *> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(takeLargeBlock(std::size_t{16} << 20));
    for (void *block : blocks)
        std::memset(block, 0x3C, std::size_t{16} << 20);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        giveBackLargeBlock(*it);
}

} // namespace
} // namespace tolvan
