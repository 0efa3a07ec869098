#pragma once

#include "core/table.h"

#include <string>

namespace tolvan {

// What a click on a collection's flag cell did.
enum class FlagClick {
    Unchanged,   // the row has no name: nothing changed
    SwitchedOn,  // "0" became "1" and its pictures followed
    SwitchedOff, // became "0" and its pictures followed
    KeptOn,      // it is the last collection with a switched-on picture: flag back to "1"
};

// The click on the flag cell of `row` of the collections table: switches the collection
// and moves its pictures' states along (CascadeCollectionState). The last collection
// that still holds a picture in state "1" is never switched off.
FlagClick clickCollectionFlag(Table &collections, int row, Table &images);

// Moves the states of every picture of collection `number`: direction 0 switches off
// ("0" to "2", "1" to "3"), direction 1 switches on ("2" to "0", "3" to "1"). Missing-file
// states "4" and "5" are left alone.
void CascadeCollectionState(Table &images, const std::string &number, int direction);

// The number of pictures in state "1" in the whole images table.
int countSwitchedOnPictures(const Table &images);

// The state a click on a picture's state icon gives, when `switchedOn` pictures are
// in state "1" in the whole table: "0"->"1"; "1"->"0" only when switchedOn >= 2;
// "2"->"3"; "3"->"2"; anything else unchanged.
std::string clickedPictureState(const std::string &state, int switchedOn);

// Writes `state` into every row of the images table with image id `id`.
void setPictureState(Table &images, const std::string &id, const std::string &state);

} // namespace tolvan
