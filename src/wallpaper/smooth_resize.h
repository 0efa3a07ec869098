#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/placement.h"

#include <cstdint>
#include <functional>

namespace tolvan {

// The program's only scaler: bilinear interpolation in 16.16 fixed point with exact
// integer weights, so the same input always gives the same pixels. The caller sizes the target;
// its content is replaced.
void SmoothResize(const Bitmap &source, Bitmap &target);

// Receives row `y` of a resize, `width * 3` bytes. Called from several threads at once, each
// time for another row; the bytes are valid only during the call.
using ResizedRow = std::function<void(int y, const std::uint8_t *row)>;

// Rows [firstRow, endRow) of SmoothResize(source) to `size`, the same bytes, without a
// target bitmap of the whole size: for a picture of which only a part is used.
// Nothing is sent for an empty source.
void SmoothResizeRows(const Bitmap &source, Size size, int firstRow, int endRow, const ResizedRow &sink);

} // namespace tolvan
