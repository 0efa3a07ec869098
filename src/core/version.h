#pragma once

#include <optional>
#include <string>

namespace tolvan {

// The program's version as four numbers (major, minor, release, build) formatted
// with a printf format, e.g. "%d.%d.%d" gives "1.2.0".
std::string GetVersionText(const std::string &format);

// The last-modified date of a file as "dd-mm-yyyy".
std::optional<std::string> fileDate(const std::string &path);

} // namespace tolvan
