#pragma once

#include "wallpaper/composition.h"
#include "wallpaper/jpeg_row_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvan {

// The rows of a JPEG picture for a streamed composition, decoded one at a time into two
// alternating rows. Only pictures whose rows come out upright from top to bottom can be
// read so: EXIF orientation 1, and 2 (each row mirrored). The others need the whole
// picture (decodeJpeg).
class JpegPictureRows : public PictureRows {
public:
    // Reads the header; throws PictureError. The bytes must outlive this object.
    JpegPictureRows(const std::uint8_t *data, std::size_t size, const std::string &name);

    // Whether the rows come out in upright order, so that feed() may be used.
    bool streams() const;

    Size size() const override;
    void feed(const std::vector<StreamedResize *> &resizes) override;

private:
    JpegRowStream stream_;
    std::vector<std::uint8_t> rows_; // two rows: y % 2 holds row y
};

} // namespace tolvan
