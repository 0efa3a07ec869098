#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// A GVariant text-format string literal ('...') holding text exactly, for gsettings values:
// quotes, backslashes and control characters are escaped so no text can change the parse.
std::string gvariantStringLiteral(std::string_view text);

// A JavaScript string literal ("...") holding text exactly, for scripts handed to a desktop.
std::string javascriptStringLiteral(std::string_view text);

} // namespace tolvan
