#pragma once

#include <QString>

// The collection shipped with the program: its pictures in "images" and the
// tables "NEWcollecties.ini" and "NEWimages.ini" plus the marker "firstrun.ini"
// that the first start merges into the user's tables.

namespace tolvan {

void writeStarterCollection(const QString &programFolder);

} // namespace tolvan
