/*
 * Brings the add-on table in line with the folders on disk: unlisted folders are added with their
 * self-described name, and rows whose folder fails realFolder are removed.
 */
#include "addons/addon_merge.h"

#include "addons/addon_info.h"
#include "addons/addon_list.h"

namespace tolvan {

namespace {

bool isListed(const Table &list, const std::string &folder)
{
    for (const auto &row : list.rows())
        if (row[AddonColumn::Folder] == folder)
            return true;
    return false;
}

} // namespace

void addNewAddonFolders(Table &list, const AddonFolders &folders)
{
    for (const auto &folder : folders.listFolders()) {
        const auto real = folders.realFolder(folder);
        // The real path is needed to read the description; listing is checked by folder name, not
        // by path.
        if (!real || isListed(list, folder))
            continue;
        // A single row with an empty name counts as an empty table and is reused instead of
        // appended to.
        if (list.rowCount() > 1 || !list.cell(0, AddonColumn::Name).empty())
            list.setRowCount(list.rowCount() + 1);
        const int row = list.rowCount() - 1;
        list.row(row) = {"1", listedAddonName(readAddonDescription(*real)), folder};
    }
}

void removeGoneAddons(Table &list, const AddonFolders &folders)
{
    // Walking from the bottom keeps removals from shifting rows still to be checked.
    for (int row = list.rowCount() - 1; row >= 0; --row) {
        if (!folders.realFolder(list.cell(row, AddonColumn::Folder)))
            list.removeRow(row);
    }
}

} // namespace tolvan
