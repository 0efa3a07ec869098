/*
 * Builds the per-target-column sampling table for the resize kernels. It steps a 16.16 position
 * across the source and records, for each target column, the byte offsets of the two neighbours,
 * the fraction, and the prefixes where the vector kernel may run.
 */
#include "wallpaper/smooth_resize_internal.h"

#include "core/arithmetic.h"

#include <algorithm>
#include <cstddef>

namespace tolvan {

ResizeColumns makeResizeColumns(int sourceWidth, int targetWidth)
{
    ResizeColumns columns;
    // A negative target width gives empty vectors. A source width of 0 or less leaves all entries
    // 0 and both prefix ends at 0.
    const auto count = static_cast<std::size_t>(std::max(targetWidth, 0));
    columns.offset0.resize(count);
    columns.offset1.resize(count);
    columns.fraction.resize(count);
    if (count == 0 || sourceWidth <= 0)
        return columns;

    const auto xstep = static_cast<std::uint32_t>(MulDiv(sourceWidth - 1, 65536, targetWidth));
    const auto lastColumn = static_cast<std::uint32_t>(sourceWidth - 1);
    bool neighboursAdjacent = true;
    bool wideReadFits = true;
    std::uint32_t sx = 0;
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t ix = std::min(sx >> 16, lastColumn);
        const std::uint32_t p1 = ix < lastColumn ? ix + 1 : ix;
        columns.offset0[x] = ix * 3;
        columns.offset1[x] = p1 * 3;
        columns.fraction[x] = sx & 0xFFFF;
        // Both flags stay false once cleared, so each end marks a prefix of the columns.
        if (p1 == ix)
            neighboursAdjacent = false;
        if (neighboursAdjacent)
            columns.neighbourEnd = static_cast<int>(x + 1);
        // A source row is 3 * lastColumn + 3 bytes long. For width 3, column index 1 reads up to
        // byte 11 > 9, so a target of width 4 gets wideReadEnd 2 and neighbourEnd 4.
        if (ix * 3 + 8 > lastColumn * 3 + 3)
            wideReadFits = false;
        if (wideReadFits)
            columns.wideReadEnd = static_cast<int>(x + 1);
        sx += xstep;
    }
    return columns;
}

} // namespace tolvan
