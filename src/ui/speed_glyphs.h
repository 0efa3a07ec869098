#pragma once

#include <QPixmap>

namespace tolvan {

// The pictures of ImageList2, 16 x 16 on a transparent background, used by the
// speed buttons of the "Collecties" page and the two list menus:
// 0 arrow down, 1 arrow up, 2 edit a collection, 3 new drag-and-drop collection,
// 4 new linked-folder collection, 5 delete, 6 edit a picture's information.
QPixmap imageList2(int index);
inline constexpr int kImageList2Count = 7;

// The glyphs SpeedButton6 and SpeedButton11 carry themselves.
QPixmap newDragDropCollectionGlyph();
QPixmap newLinkedCollectionGlyph();

} // namespace tolvan
