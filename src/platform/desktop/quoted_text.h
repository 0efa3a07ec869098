#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// A JavaScript string literal ("...") holding text exactly, for scripts handed to a desktop.
std::string javascriptStringLiteral(std::string_view text);

} // namespace tolvan
