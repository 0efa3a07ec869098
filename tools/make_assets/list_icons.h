#pragma once

#include <QImage>

// The nine 14 x 14 pictures of the collection and picture lists and of the
// legend, 24-bit on black: balls for the switch states (a yellow cross marks a
// missing file) and one picture for each kind of collection.

namespace tolvan {

enum class ListIcon {
    State1,     // picture and collection on: bright green ball ("Aktief")
    State0,     // picture off, collection on: bright red ball ("Niet Aktief")
    State3,     // picture on, collection off: dark green ball
    State2,     // picture and collection off: dark red ball
    State5,     // file missing, picture on: green ball with a cross
    State4,     // file missing, picture off: dark red ball with a cross
    Package,    // package collection: the mascot's face
    DragDrop,   // own drag-and-drop collection: a person
    LinkedFolder, // own linked-folder collection: a folder with a link arrow
};

QImage paintListIcon(ListIcon icon);

} // namespace tolvan
