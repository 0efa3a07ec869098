#include "wallpaper/jpeg_picture_rows.h"

#include "wallpaper/upright_rows.h"

namespace tolvan {

JpegPictureRows::JpegPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name)
    : stream_(data, size, name)
{
}

bool JpegPictureRows::streams() const
{
    return stream_.orientation() == 1 || stream_.orientation() == 2;
}

Size JpegPictureRows::size() const
{
    return {stream_.width(), stream_.height()};
}

void JpegPictureRows::feed(const std::vector<StreamedResize *> &resizes)
{
    const std::size_t stride = static_cast<std::size_t>(stream_.width()) * 3;
    rows_.resize(stride * 2);
    const bool mirrored = stream_.orientation() == 2;
    for (int y = 0; y < stream_.height(); ++y) {
        std::uint8_t *current = rows_.data() + static_cast<std::size_t>(y % 2) * stride;
        const std::uint8_t *previous = rows_.data() + static_cast<std::size_t>((y + 1) % 2) * stride;
        stream_.readRows(&current, 1);
        if (mirrored)
            mirrorPixelRow(current, stream_.width());
        for (StreamedResize *resize : resizes)
            resize->addRow(y, previous, current);
    }
}

} // namespace tolvan
