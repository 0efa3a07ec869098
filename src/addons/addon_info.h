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

// Reads "<folder>/config.ini"; missing keys, a missing or unreadable file give empty texts.
AddonDescription readAddonDescription(const std::string &folder);

// The name a newly found add-on gets in the list: its "name", or "1" when it has none.
// A ";" would split the row in "Addon.ini" and becomes ",".
std::string listedAddonName(const AddonDescription &description);

} // namespace tolvan
