#pragma once

#include <optional>
#include <string>

namespace tolvan {

// Finds a file without regard to letter case, since stored names need not match it:
// the exact path when it exists, otherwise the one entry of its folder whose name
// equals the last path component ignoring ASCII case. Returns the real path.
std::optional<std::string> findFileIgnoringCase(const std::string &path);

// True when findFileIgnoringCase finds the file.
bool fileExistsIgnoringCase(const std::string &path);

} // namespace tolvan
