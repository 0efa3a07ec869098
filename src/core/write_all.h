#pragma once

#include <string_view>

namespace tolvan {

// Writes every byte to the descriptor, going on after interruptions and short
// writes. Returns 0, or the errno of the failed write.
int writeAll(int descriptor, std::string_view bytes);

} // namespace tolvan
