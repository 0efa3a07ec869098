#pragma once

#include <string>

namespace tolvan {

// The folder of this program's own executable, with a trailing "/"; empty when unknown.
std::string ownFolder();

// Copies the regular file at source into folder under name, replacing a file of that name.
// The bytes go to a temporary file in the same folder first, reach the disk, and are then
// renamed into place, so that a reader of the folder never sees a partial package. The
// folder is not created. False when nothing was copied.
bool copyPackage(const std::string &source, const std::string &folder, const std::string &name);

} // namespace tolvan
