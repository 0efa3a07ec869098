/*
 * Decodes a whole JPEG into an upright bitmap: JpegRowStream reads the header and decodes the
 * stored rows, and UprightRows hands out where each stored row goes and turns each finished batch
 * upright.
 */
#include "wallpaper/jpeg_decoder.h"

#include "wallpaper/jpeg_row_stream.h"
#include "wallpaper/upright_rows.h"

#include <algorithm>

namespace tolvan {

bool looksLikeJpeg(const std::uint8_t *data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Bitmap decodeJpeg(const std::uint8_t *data, std::size_t size, const std::string &name)
{
    JpegRowStream stream(data, size, name);
    UprightRows out(stream.orientation(), stream.width(), stream.height());
    // The stored rows are decoded in batches straight into the upright picture.
    std::uint8_t *rows[UprightRows::kBatchRows];
    for (int first = 0; first < stream.height(); first += UprightRows::kBatchRows) {
        // The last batch holds only the rows that remain, so readRows never asks for rows past the
        // picture's height.
        const int count = std::min(stream.height() - first, UprightRows::kBatchRows);
        for (int i = 0; i < count; ++i)
            rows[i] = out.storedRow(first + i);
        stream.readRows(rows, count);
        out.finishRows(first, count);
    }
    return out.takePicture();
}

} // namespace tolvan
