/*
 * Reads a picture file into the preview thumbnail and, for a change, also into the composed
 * wallpaper. Pictures are fed row by row straight into their targets when the row reader can
 * stream them, and decoded whole otherwise. Both readers try openPictureRows inside an inner
 * scope. They fall back to decodePictureFile and makeThumbnail when the rows cannot be opened,
 * cannot be streamed at the needed size, or cannot be composed as they stream.
 */
#include "wallpaper/change_picture.h"

#include "wallpaper/picture_rows_reader.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/smooth_resize.h"


namespace tolvan {

Size thumbnailSize(Size picture)
{
    // Integer division truncates: 800 x 1200 gives 68 x 102, and 1200 x 800 gives 128 x 85.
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

Bitmap readThumbnail(const std::string &path)
{
    {
        PictureByteSource file(path);
        if (const std::unique_ptr<PictureRows> rows = openPictureRows(file, path)) {
            const Size size = thumbnailSize(rows->size());
            if (rows->canStream(size)) {
                Bitmap thumbnail = Bitmap::forOverwrite(size.width, size.height);
                rows->feed({wholeBitmapTarget(thumbnail)});
                return thumbnail;
            }
        }
    }
    return makeThumbnail(decodePictureFile(path));
}

ChangePicture readChangePicture(const std::string &path, CompositionBuffers &buffers, const CompositionInput &input,
                                const PictureLoader &loadSecond)
{
    ChangePicture result;
    {
        // The file is read a piece at a time while its rows are composed.
        PictureByteSource file(path);
        if (const std::unique_ptr<PictureRows> rows = openPictureRows(file, path)) {
            const Size size = thumbnailSize(rows->size());
            if (rows->canStream(size)) {
                result.thumbnail = Bitmap::forOverwrite(size.width, size.height);
                result.composed = composeWallpaperStreamed(buffers, input, *rows, loadSecond,
                                                           {wholeBitmapTarget(result.thumbnail)});
                // On false the thumbnail allocated above is replaced by the fallback's
                // makeThumbnail.
                if (result.composed)
                    return result;
            }
        }
    }
    // Only this path fills `picture`, and `composed` stays false, so the caller composes from it.
    result.picture = decodePictureFile(path);
    result.thumbnail = makeThumbnail(*result.picture);
    return result;
}

} // namespace tolvan
