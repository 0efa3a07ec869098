#pragma once

#include "wallpaper/picture_rows.h"
#include "wallpaper/png_row_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvan {

// The rows of a PNG picture that is not interlaced, for a streamed resize, decoded one at a time
// into two rows of memory. An interlaced picture does not stream (see streams()).
class PngPictureRows : public PictureRows {
public:
    // Reads the header; throws PictureError. The bytes must outlive this object.
    PngPictureRows(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name);
    // The same from a file read a piece at a time; it must outlive this object.
    PngPictureRows(PictureByteSource &file, Rgb background, const std::string &name);

    // Whether the rows come out one after another: the picture is not interlaced.
    bool streams() const;

    Size size() const override;
    bool canStream(Size resized) const override;
    void feed(const std::vector<StreamedTarget> &targets) override;

private:
    PngRowStream stream_;
};

} // namespace tolvan
