/*
 * Reads the "info" section of an add-on's config.ini into a description and derives the name shown
 * for it in the list.
 */
#include "addons/addon_info.h"

#include "addons/addon_files.h"
#include "core/bounded_file.h"
#include "core/ini_file.h"

#include <algorithm>
#include <exception>

namespace tolvan {

AddonDescription readAddonDescription(const std::string &folder)
{
    IniFile ini;
    try {
        // A missing file leaves the ini empty, so every key reads as "".
        if (const auto config = addonFile(folder, "config.ini"))
            ini = IniFile::loadBounded(*config, FileCap::AddonConfig);
    } catch (const std::exception &) {
        return {};
    }
    const auto key = [&ini](const char *name) { return ini.readString("info", name, ""); };
    return {key("name"), key("version"), key("by"), key("url"), key("mail")};
}

std::string listedAddonName(const AddonDescription &description)
{
    std::string name = description.name.empty() ? std::string("1") : description.name;
    // E.g. "Clock;Big" becomes "Clock,Big".
    std::replace(name.begin(), name.end(), ';', ',');
    return name;
}

} // namespace tolvan
