#pragma once

#include <QImage>

// The program's icon (tray and desktop entry): a small framed landscape
// with the sun over the hills, drawn at any square size.

namespace tolvan {

QImage paintAppIcon(int size);

} // namespace tolvan
