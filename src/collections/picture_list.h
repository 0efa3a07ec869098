#pragma once

#include "core/table.h"

#include <optional>
#include <string>

namespace tolvan {

// The rows of the images table whose collection number is `number`, in table order
// (the picture list); one empty row when there are none.
Table picturesOfCollection(const Table &images, const std::string &number);

// Writes a new title (and, when given, a new source) into every images row of `id`.
void setPictureInformation(Table &images, const std::string &id, const std::string &title,
                           const std::optional<std::string> &source);

// Removes the first row with image id `id`; false (unchanged) when none has it.
bool removeFirstPictureRow(Table &images, const std::string &id);

// Removes every images row whose id has `number` at characters 7 to 9, keeping the
// others' order (a linked folder that is changed).
void removePicturesOfLinkedCollection(Table &images, const std::string &number);

} // namespace tolvan
