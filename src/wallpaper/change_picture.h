#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/composition.h"

#include <optional>
#include <string>

namespace tolvan {

// The size of the preview thumbnail: 102 pixels high for a picture narrower than high,
// else 128 pixels wide.
Size thumbnailSize(Size picture);

// The preview thumbnail of a whole picture; empty for an empty picture.
Bitmap makeThumbnail(const Bitmap &picture);

// The preview thumbnail of a picture file, read as a change reads it: a JPEG (of any
// orientation) or a PNG that is not interlaced is resized while it is read and never held
// whole; any other picture is decoded whole. The same bytes as makeThumbnail() of the decoded
// picture. Throws PictureError.
Bitmap readThumbnail(const std::string &path);

// The picture of one change, read for the preview and the wallpaper.
struct ChangePicture {
    Bitmap thumbnail;              // the preview; empty for an empty picture
    bool composed = false;         // the canvas is made already, and `picture` is not kept
    std::optional<Bitmap> picture; // the whole picture, when it is not composed yet
};

// Reads the picture file of a change. A JPEG (of any orientation) or a PNG that is not
// interlaced, in a placement that puts it on the canvas once, is read row by row straight onto
// `buffers.canvas` (as composeWallpaperInto() would make it) and into the thumbnail, so that
// the whole picture never exists. Every other picture is decoded whole, for the caller to
// compose.
// Throws PictureError, and what `loadSecond` throws.
ChangePicture readChangePicture(const std::string &path, CompositionBuffers &buffers, const CompositionInput &input,
                                const PictureLoader &loadSecond);

} // namespace tolvan
