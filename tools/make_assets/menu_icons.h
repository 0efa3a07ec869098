#pragma once

#include <QImage>

// The 16 x 16 pictures of the tray menu, by picture index:
// 0 photo albums, 1 settings, 2 exit, 3 site, 4 add-on, 5 change wallpaper,
// 6 information, 7 mail, 8 calendar.

namespace tolvan {

constexpr int kMenuIconCount = 9;

QImage paintMenuIcon(int index);

} // namespace tolvan
