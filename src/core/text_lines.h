#pragma once

#include <string>
#include <vector>

namespace tolvan {

// The lines of a text file without their line ends (LF or CR LF); a last line
// without a line end counts too.
std::vector<std::string> splitLines(const std::string &text);

} // namespace tolvan
