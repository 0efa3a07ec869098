#pragma once

#include <QString>

// Pictures of the "graph" folder: the nine placement previews of the settings
// page (monitor<class>-<placement>.bmp) and the two pop-up icons.

namespace tolvan {

void writeGraphPictures(const QString &graphFolder);

} // namespace tolvan
