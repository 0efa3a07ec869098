#pragma once

#include "core/table.h"
#include "texts/message.h"

#include <optional>
#include <string>

namespace tolvan {

// An image id whose characters 7 to 9 are not a whole number. message() says so, for the user.
class ImageIdError : public MessageError {
public:
    using MessageError::MessageError;
};

// The path of a picture's file without its extension.
//
// Characters 7 to 9 of the id (counted from 1) are read as a whole number n. When n is
// above 800 and below 900 the picture lives in a linked folder: the folder is column 3 of
// the collections-table row whose number equals those three characters, the name is
// column 4 of the images-table row holding the id less its last four characters, and the
// base is folder + "/" + name (when several rows match, the last one counts). Any other
// picture is stored as programFolder + "images/" + id; programFolder ends in "/".
// Throws ImageIdError when characters 7 to 9 are not a number.
std::string pictureBasePath(const std::string &imageId, const Table &collections, const Table &images,
                            const std::string &programFolder);

// The picture file for a base path: of base + ".jpg", ".png" and ".bmp", looked up without
// regard to letter case, the last one that exists (a ".bmp" wins over a ".png", which wins
// over a ".jpg"). Empty when none exists: the picture is missing.
std::optional<std::string> findPictureFile(const std::string &basePath);

} // namespace tolvan
