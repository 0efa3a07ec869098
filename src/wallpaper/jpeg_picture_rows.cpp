/*
 * Streams a JPEG's rows to resize targets: the constructors read only the header, size() and
 * canStream() answer in upright terms from it, and feed() decodes the stored rows one by one into
 * the buffer StoredRowFeed hands out.
 */
#include "wallpaper/jpeg_picture_rows.h"

namespace tolvan {

JpegPictureRows::JpegPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name)
    : stream_(data, size, name)
{
}

JpegPictureRows::JpegPictureRows(PictureByteSource &file, const std::string &name)
    : stream_(file, name)
{
}

Size JpegPictureRows::size() const
{
    return uprightSize({stream_.width(), stream_.height()}, storedOrder(stream_.orientation()));
}

bool JpegPictureRows::canStream(Size resized) const
{
    return OrientedResize::canStream(size(), storedOrder(stream_.orientation()), resized);
}

void JpegPictureRows::feed(const std::vector<StreamedTarget> &targets)
{
    StoredRowFeed rows(stream_.orientation(), {stream_.width(), stream_.height()}, targets);
    for (int y = 0; y < stream_.height(); ++y) {
        std::uint8_t *row = rows.nextRow();
        stream_.readRows(&row, 1);
        // rowDone() comes after the read, so the feed only passes on a row that has been decoded.
        rows.rowDone();
    }
    rows.finish();
}

} // namespace tolvan
