#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/picture_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvan {

// True when the bytes start with the PNG signature.
bool looksLikePng(const std::uint8_t *data, std::size_t size);

// Decodes a PNG picture of any colour type and bit depth, interlaced or not, with libpng.
// 16-bit samples are scaled to 8 bits; transparent pixels (alpha channel or tRNS) are
// composited over `background` as (c * a + bg * (255 - a) + 127) / 255. No gamma correction.
// `name` is used in the messages. Throws PictureError.
Bitmap decodePng(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name);

} // namespace tolvan
