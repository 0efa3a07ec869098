#pragma once

#include <QPixmap>

namespace tolvan {

// The nine 14 x 14 pictures (24-bit colour on black) that the collection and picture
// lists draw and the "Info" page's legend shows.
enum class LegendIcon {
    Active,                // bright green ball: picture and collection on ("1")
    Inactive,              // bright red ball: picture off, collection on ("0")
    ActiveCollectionOff,   // dark green ball: picture on, collection off ("3")
    InactiveCollectionOff, // dark red ball: picture and collection off ("2")
    MissingActive,         // green ball with a yellow cross: file missing, picture on ("5")
    MissingInactive,       // dark red ball with a yellow cross: file missing, picture off ("4")
    PackageCollection,     // a small animal face
    DragDropCollection,    // a person
    LinkedCollection,      // a folder with a link arrow
};

// The picture of `icon`, 14 x 14 pixels; made once and kept.
const QPixmap &legendIcon(LegendIcon icon);

} // namespace tolvan
