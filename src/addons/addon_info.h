#pragma once

#include <string>

namespace tolvan {

// The self-description of an add-on: section "info" of its "config.ini".
struct AddonDescription {
    std::string name;
    std::string version;
    std::string by;
    std::string url;
    std::string mail;
};

// Reads "<folder>/config.ini" (any letter case; a regular file of at most
// FileCap::AddonConfig). Missing keys, a missing file, or one that is no regular
// file, too large or unreadable give empty texts.
AddonDescription readAddonDescription(const std::string &folder);

// The name a newly found add-on gets in the list: its "name", or "1" when it has none.
// A ";" would split the row in "Addon.ini" and becomes ",".
std::string listedAddonName(const AddonDescription &description);

} // namespace tolvan
