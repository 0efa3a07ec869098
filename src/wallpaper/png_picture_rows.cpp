/*
 * Adapts a PngRowStream to PictureRows, feeding its rows to the resize targets in stored order.
 */
#include "wallpaper/png_picture_rows.h"

namespace tolvan {

PngPictureRows::PngPictureRows(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name)
    : stream_(data, size, background, name)
{
}

PngPictureRows::PngPictureRows(PictureByteSource &file, Rgb background, const std::string &name)
    : stream_(file, background, name)
{
}

bool PngPictureRows::streams() const
{
    return !stream_.interlaced();
}

Size PngPictureRows::size() const
{
    return {stream_.width(), stream_.height()};
}

bool PngPictureRows::canStream(Size resized) const
{
    // An interlaced picture never streams, whatever the target size.
    return streams() && OrientedResize::canStream(size(), StoredOrder{}, resized);
}

void PngPictureRows::feed(const std::vector<StreamedTarget> &targets)
{
    StoredRowFeed rows(1, size(), targets);
    // Each row is decoded straight into the buffer that nextRow() hands out and is then marked
    // done; finish() follows the last row.
    for (int y = 0; y < stream_.height(); ++y) {
        stream_.readRow(rows.nextRow());
        rows.rowDone();
    }
    rows.finish();
}

} // namespace tolvan
