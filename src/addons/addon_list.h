#pragma once

#include "core/table.h"

#include <string>

namespace tolvan {

// Column meanings of the add-on list (StringGrid4).
namespace AddonColumn {
inline constexpr int Flag = 0;   // "1": start with the program, "0": not
inline constexpr int Name = 1;   // shown name
inline constexpr int Folder = 2; // folder under "Addon", the add-on's identity
inline constexpr int Count = 3;
} // namespace AddonColumn

inline Table makeAddonTable() { return Table(AddonColumn::Count); }

// Fills `list` from the text of "Addon.ini": empty lines and ";;" lines are skipped;
// the first two fields end at the next ";" (or the line's end), the third is the rest
// of the line. The n-th line taken fills row n; the list ends with as many rows as
// lines taken, and keeps its rows when no line is taken.
void readAddonList(const std::string &text, Table &list);

// Loads "Addon.ini"; false (the list unchanged) when the file does not exist.
// Throws IoError when it is no regular file, is larger than FileCap::AddonList, or
// cannot be read.
bool loadAddonListFile(const std::string &path, Table &list);

// The text of "Addon.ini": one line a row whose three cells are all filled.
std::string addonListText(const Table &list);

// Writes "Addon.ini" as a whole: the old file or the new one, never a mix. Throws IoError.
void saveAddonListFile(const std::string &path, const Table &list);

} // namespace tolvan
