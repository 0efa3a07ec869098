#include "wallpaper/smooth_resize_reference.h"

#include "core/arithmetic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvan {

void SmoothResizeReference(const Bitmap &source, Bitmap &target)
{
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    if (target.isEmpty())
        return;
    if (source.isEmpty()) {
        // Nothing to sample: the target is replaced by black.
        target.fill(0, 0, 0);
        return;
    }
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    if (sourceWidth == targetWidth && sourceHeight == targetHeight) {
        std::memcpy(target.data(), source.data(), source.byteSize());
        return;
    }

    // 16.16 fixed point: the upper half of a position is the pixel index.
    const auto xstep = static_cast<std::uint32_t>(MulDiv(sourceWidth - 1, 65536, targetWidth));
    const auto ystep = static_cast<std::uint32_t>(MulDiv(sourceHeight - 1, 65536, targetHeight));
    const auto lastColumn = static_cast<std::uint32_t>(sourceWidth - 1);
    const auto lastRow = static_cast<std::uint32_t>(sourceHeight - 1);

    std::uint32_t sy = 0;
    for (int y = 0; y < targetHeight; ++y) {
        // Only enlargements far beyond any monitor could step past the last
        // row or column; the index is held there so no read leaves the source.
        const std::uint32_t iy = std::min(sy >> 16, lastRow);
        const std::uint32_t fy = sy & 0xFFFF;
        const std::uint8_t *rowA = source.row(static_cast<int>(iy));
        const std::uint8_t *rowB = iy < lastRow ? source.row(static_cast<int>(iy + 1)) : rowA;
        // The two vertical weights add up to 65537, not 65536.
        const std::uint32_t wB = fy + 1;
        const std::uint32_t wA = (65535 - fy) + 1;
        std::uint8_t *out = target.row(y);

        std::uint32_t sx = 0;
        for (int x = 0; x < targetWidth; ++x) {
            const std::uint32_t ix = std::min(sx >> 16, lastColumn);
            const std::uint32_t fx = sx & 0xFFFF;
            const auto wA1 = static_cast<std::uint32_t>(
                MulDiv(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(wA), 65536));
            const std::uint32_t wA0 = wA - wA1;
            const auto wB1 = static_cast<std::uint32_t>(
                MulDiv(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(wB), 65536));
            const std::uint32_t wB0 = wB - wB1;
            const std::uint32_t p0 = ix;
            const std::uint32_t p1 = ix + 1 >= static_cast<std::uint32_t>(sourceWidth) ? ix : ix + 1;
            for (std::uint32_t c = 0; c < 3; ++c) {
                const std::uint32_t sum = rowA[p0 * 3 + c] * wA0 + rowA[p1 * 3 + c] * wA1
                    + rowB[p0 * 3 + c] * wB0 + rowB[p1 * 3 + c] * wB1;
                out[x * 3 + static_cast<int>(c)] = static_cast<std::uint8_t>(sum >> 16);
            }
            sx += xstep;
        }
        sy += ystep;
    }
}

} // namespace tolvan
