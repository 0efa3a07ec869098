/*
 * Picks a row reader for a picture by its leading bytes, from memory or from a file read piece by
 * piece. A JPEG signature always gives a JpegPictureRows. A PNG signature gives a PngPictureRows
 * only when that PNG streams. Anything else gives null, and the caller then decodes the picture
 * whole.
 */
#include "wallpaper/picture_rows_reader.h"

#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/jpeg_picture_rows.h"
#include "wallpaper/png_decoder.h"
#include "wallpaper/png_picture_rows.h"

namespace tolvan {

std::unique_ptr<PictureRows> openPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name,
                                             Rgb background)
{
    if (looksLikeJpeg(data, size))
        return std::make_unique<JpegPictureRows>(data, size, name);
    if (looksLikePng(data, size)) {
        auto rows = std::make_unique<PngPictureRows>(data, size, background, name);
        // An interlaced PNG has already had its header read by this point, and it is dropped here,
        // so a null result covers it too.
        if (rows->streams())
            return rows;
    }
    return nullptr;
}

std::unique_ptr<PictureRows> openPictureRows(PictureByteSource &file, const std::string &name, Rgb background)
{
    // The longest signature looked for is PNG's eight bytes.
    const std::span<const std::uint8_t> head = file.head(8);
    if (looksLikeJpeg(head.data(), head.size()))
        return std::make_unique<JpegPictureRows>(file, name);
    if (looksLikePng(head.data(), head.size())) {
        auto rows = std::make_unique<PngPictureRows>(file, background, name);
        if (rows->streams())
            return rows;
    }
    return nullptr;
}

} // namespace tolvan
