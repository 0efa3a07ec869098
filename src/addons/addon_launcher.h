#pragma once

#include "addons/addon_folders.h"

#include <string>

namespace tolvan {

// Starts add-on `name`: its program "<folder>/<name>" when that is an executable file,
// otherwise "<folder>/<name>.exe" (both found without regard to letter case) through the desktop's opener (xdg-open), which may
// have a handler for it. Detached (the add-on outlives the program), without
// arguments, in the add-on's folder. A name that leaves "Addon" starts nothing. A
// failure is only written to the error output. True when something was started.
bool startAddon(const AddonFolders &folders, const std::string &name);

} // namespace tolvan
