#pragma once

#include "wallpaper/picture_byte_source.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_rows.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvan {

// The rows of a picture held in memory, for a streamed resize: a JPEG of any orientation, or a
// PNG that is not interlaced (its transparent pixels composited over `background`). Null for
// every other picture, which is decoded whole. Throws PictureError for a header that cannot be
// read, as the whole decode would. The bytes must outlive the result.
std::unique_ptr<PictureRows> openPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name,
                                             Rgb background = kWallpaperBackground);
// The same for a picture file read a piece at a time, as the rows are decoded: the file is never
// held whole. When the result is null, part of the file may have been read: a whole decode
// opens it anew. `file` must outlive the result.
std::unique_ptr<PictureRows> openPictureRows(PictureByteSource &file, const std::string &name,
                                             Rgb background = kWallpaperBackground);

} // namespace tolvan
