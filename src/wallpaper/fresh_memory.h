#pragma once

#include <cstddef>

namespace tolvan {

// Large pixel buffers (a 4K canvas is 24 MB) are written whole soon after they are taken. Fresh
// memory touched page by page costs a fault per 4 KiB and, on a virtual machine, a walk of the
// host's tables on every miss of the address cache: the first pass over a fresh canvas took
// 95 ms here, against 1.5 ms for the next. So a large block is taken 2 MiB-aligned, in huge pages
// where the system allows them, and mapped writable before it is written (a block of 8 MB or
// more by a thread of its own, ahead of its writer); its contents stay undefined.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// A block of at least `bytes`; throws std::bad_alloc when there is none.
void *takeLargeBlock(std::size_t bytes);
// Gives back a block of takeLargeBlock(), without waiting for a mapping still under way.
void giveBackLargeBlock(void *block) noexcept;

} // namespace tolvan
