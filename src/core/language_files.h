#pragma once

#include <string>
#include <vector>

namespace tolvan {

// The languages offered: the names of the "*.lng" files of `folder` (the extension in
// any letter case), each without its last four characters, in directory order.
std::vector<std::string> languageFiles(const std::string &folder);

} // namespace tolvan
