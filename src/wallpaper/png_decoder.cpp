/*
 * Detects PNG pictures and decodes them whole through a PngRowStream over the bytes.
 */
#include "wallpaper/png_decoder.h"

#include "wallpaper/png_row_stream.h"

#include <png.h>

namespace tolvan {

bool looksLikePng(const std::uint8_t *data, std::size_t size)
{
    // The length test keeps png_sig_cmp from reading past a shorter buffer.
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

Bitmap decodePng(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name)
{
    return PngRowStream(data, size, background, name).decodeWhole();
}

} // namespace tolvan
