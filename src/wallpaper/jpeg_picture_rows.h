#pragma once

#include "wallpaper/jpeg_row_stream.h"
#include "wallpaper/picture_rows.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvan {

// The rows of a JPEG picture for a streamed resize, decoded one at a time as stored and turned
// or mirrored upright on the way as the EXIF orientation asks (see OrientedResize): two rows
// of memory whatever the orientation.
class JpegPictureRows : public PictureRows {
public:
    // Reads the header; throws PictureError. The bytes must outlive this object.
    JpegPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name);
    // The same from a file read a piece at a time; it must outlive this object.
    JpegPictureRows(PictureByteSource &file, const std::string &name);

    Size size() const override;
    bool canStream(Size resized) const override;
    void feed(const std::vector<StreamedTarget> &targets) override;

private:
    JpegRowStream stream_;
};

} // namespace tolvan
