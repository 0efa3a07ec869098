#pragma once

#include <QString>

// The pictures of the window, tray menu and lists, written into uiFolder
// (the program's built-in resources), and the program icon into iconsFolder.

namespace tolvan {

void writeUiPictures(const QString &uiFolder, const QString &iconsFolder);

} // namespace tolvan
