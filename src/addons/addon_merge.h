#pragma once

#include "addons/addon_folders.h"
#include "core/table.h"

namespace tolvan {

// Adds every add-on folder on disk that no row names (exact comparison), in directory
// order, with flag "1" and the name from its self-description. The only row of an
// empty list is used for the first one; later ones are appended.
void addNewAddonFolders(Table &list, const AddonFolders &folders);

// Removes every row whose folder is no add-on folder inside "Addon" (any more); the
// rows below move up. An empty list keeps one empty row.
void removeGoneAddons(Table &list, const AddonFolders &folders);

} // namespace tolvan
