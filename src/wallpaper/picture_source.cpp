/*
 * Loads the picture of an image id in three steps: its base path, then the file lookup, then the
 * decode.
 */
#include "wallpaper/picture_source.h"

#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_file.h"

namespace tolvan {

std::optional<Bitmap> loadPictureOfId(const std::string &imageId, const Table &collections, const Table &images,
                                      const std::string &programFolder)
{
    // pictureBasePath throws ImageIdError before any file is looked for, so only a missing file
    // gives the empty result.
    const auto file = findPictureFile(pictureBasePath(imageId, collections, images, programFolder));
    if (!file)
        return std::nullopt;
    return decodePictureFile(*file);
}

} // namespace tolvan
