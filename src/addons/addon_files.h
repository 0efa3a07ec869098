#pragma once

#include <optional>
#include <string>

namespace tolvan {

// The files of an add-on's folder, found without regard to letter case: "Config.INI"
// serves for "config.ini", "Clock.EXE" for the program "Clock.exe". `realFolder` is the
// add-on's real folder (no trailing "/"); only regular files are found.
std::optional<std::string> addonFile(const std::string &realFolder, const std::string &name);

// The add-on's preview "thumb.png": its bytes when it is a regular file of at most
// FileCap::AddonThumb, nothing when there is none. Throws IoError for a preview that
// is no regular file, is larger, or cannot be read.
std::optional<std::string> readAddonThumb(const std::string &realFolder);

} // namespace tolvan
