#include "wallpaper/change_picture.h"

#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/jpeg_picture_rows.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/smooth_resize.h"
#include "wallpaper/streamed_resize.h"

#include <cstring>

namespace tolvan {

Size thumbnailSize(Size picture)
{
    if (picture.width < picture.height)
        return {picture.width * 102 / picture.height, 102};
    return {128, picture.height * 128 / picture.width};
}

Bitmap makeThumbnail(const Bitmap &picture)
{
    if (picture.isEmpty())
        return {};
    const Size size = thumbnailSize({picture.width(), picture.height()});
    Bitmap thumbnail = Bitmap::forOverwrite(size.width, size.height);
    SmoothResize(picture, thumbnail);
    return thumbnail;
}

ChangePicture readChangePicture(const std::string &path, CompositionBuffers &buffers, const CompositionInput &input,
                                const PictureLoader &loadSecond)
{
    const PictureFileBytes file = readPictureFile(path);
    ChangePicture result;
    if (looksLikeJpeg(file.data.get(), file.size)) {
        JpegPictureRows rows(file.data.get(), file.size, path);
        if (rows.streams()) {
            const Size size = thumbnailSize(rows.size());
            result.thumbnail = Bitmap::forOverwrite(size.width, size.height);
            Bitmap &thumbnail = result.thumbnail;
            StreamedResize toThumbnail(rows.size(), size, 0, size.height, [&](int y, const std::uint8_t *row) {
                std::memcpy(thumbnail.row(y), row, thumbnail.stride());
            });
            result.composed = composeWallpaperStreamed(buffers, input, rows, loadSecond, {&toThumbnail});
            if (result.composed)
                return result;
        }
    }
    result.picture = decodePictureBytes(file.data.get(), file.size, kWallpaperBackground, path);
    result.thumbnail = makeThumbnail(*result.picture);
    return result;
}

} // namespace tolvan
