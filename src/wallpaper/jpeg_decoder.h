#pragma once

#include "wallpaper/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvan {

// True when the bytes start like a JPEG file (FF D8 FF).
bool looksLikeJpeg(const std::uint8_t *data, std::size_t size);

// Decodes a JPEG picture (grey, YCbCr, RGB, CMYK or YCCK, baseline or progressive) with
// libjpeg-turbo straight into the bitmap's rows, turned and mirrored upright as the EXIF
// orientation tag asks (see UprightRows). A truncated or damaged picture is refused
// rather than shown half grey. `name` is used in the messages. Throws PictureError.
Bitmap decodeJpeg(const std::uint8_t *data, std::size_t size, const std::string &name);

} // namespace tolvan
