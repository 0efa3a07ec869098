#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// The table files have no escaping: a ";" or a line break inside a value would
// split its row at the next load. Text typed by the user or taken from a file name
// is checked with this before it is stored.
bool isStorableText(std::string_view text);

// The Dutch message shown when a text is refused; `what` names the field
// ("De naam", "De titel", ...).
std::string unstorableTextMessage(const std::string &what);

} // namespace tolvan
