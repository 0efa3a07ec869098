#pragma once

#include <string>

namespace tolvan {

// Moves `path` (a file or a whole folder) to the user's freedesktop trash; true when
// it went. The trash folders are made first: when they cannot be, nothing moves (the
// Qt 6.4 trash call would otherwise put the folder beside the working directory).
bool moveFolderToTrash(const std::string &path);

} // namespace tolvan
