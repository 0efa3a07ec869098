#pragma once

#include "wallpaper/bitmap.h"

#include <QPixmap>

namespace tolvan {

// A pixmap showing the bitmap's pixels.
QPixmap toPixmap(const Bitmap &bitmap);

} // namespace tolvan
