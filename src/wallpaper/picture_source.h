#pragma once

#include "core/table.h"
#include "wallpaper/bitmap.h"

#include <optional>
#include <string>

namespace tolvan {

// Finds and decodes the picture of an image id: pictureBasePath, then findPictureFile,
// then the decoder. Empty when no file of the picture exists (the picture is missing).
// Throws ImageIdError for an id without a collection number and PictureError for a file
// that cannot be decoded.
std::optional<Bitmap> loadPictureOfId(const std::string &imageId, const Table &collections, const Table &images,
                                      const std::string &programFolder);

} // namespace tolvan
