#pragma once

#include <cstddef>

namespace tolvan {

// Large pixel buffers are written whole soon after they are taken. Touching fresh memory page by
// page costs one fault per 4 KiB, which on a virtual machine is far slower than having the
// kernel map the whole block at once; so a block of at least kMapAtOnceBytes is mapped writable
// right away. The contents stay as they are; where the kernel cannot do it, nothing happens.
inline constexpr std::size_t kMapAtOnceBytes = std::size_t{1} << 20;
void mapForWriting(void *data, std::size_t bytes);

} // namespace tolvan
