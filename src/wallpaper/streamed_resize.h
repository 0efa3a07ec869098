#pragma once

#include "wallpaper/placement.h"
#include "wallpaper/smooth_resize.h"
#include "wallpaper/smooth_resize_internal.h"

#include <cstdint>
#include <vector>

namespace tolvan {

// SmoothResizeRows() for a source that arrives row by row, top to bottom: the same bytes,
// made from no more than the current and the previous source row, so the source never
// needs to exist whole. Each target row is sent to the sink, on the caller's thread, as
// soon as the source rows it reads have arrived.
class StreamedResize {
public:
    // Target rows [firstRow, endRow) of a resize of a `source`-sized picture to `size`.
    StreamedResize(Size source, Size size, int firstRow, int endRow, ResizedRow sink);

    // False when the target rows would not read the source from top to bottom (a target
    // so tall that the row position leaves 32 bits); such a resize needs the whole source.
    static bool canStream(Size source, Size size);

    // Source row `y` has arrived; `previous` is row y - 1 (unused for row 0). Rows come
    // in order, each once.
    void addRow(int y, const std::uint8_t *previous, const std::uint8_t *current);

private:
    int sourceRowFor(int targetRow) const;

    Size source_;
    Size size_;
    int next_;
    int end_;
    ResizedRow sink_;
    bool copy_;
    std::uint32_t ystep_ = 0;
    ResizeColumns columns_;
    RowKernel kernel_ = nullptr;
    std::vector<std::uint8_t> buffer_;
};

} // namespace tolvan
