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
        if (rows->streams())
            return rows;
    }
    return nullptr;
}

} // namespace tolvan
