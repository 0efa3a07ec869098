/*
 * Copies a rectangle of one bitmap of three bytes a pixel onto another: one to one when the sizes
 * match, by nearest-pixel stretch otherwise. copyRect drops empty rectangles and picks the path.
 * The one-to-one path clips both rectangles together through clipOneToOne and copies each row's
 * span with a single memcpy. The stretch works out one source column per clipped target column
 * once, then looks up one source row per target row and copies pixel by pixel.
 */
#include "wallpaper/canvas_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tolvan {

namespace {

// The source index for target offset i of a stretch from `sourceLength` to `targetLength`.
int sampleIndex(int sourceStart, int i, int sourceLength, int targetLength)
{
    // Example: stretching 4 source columns to 2 gives i = 0 → 4 / 4 = 1 and i = 1 → 12 / 4 = 3,
    // the pixels under the two target centres. 64-bit arithmetic keeps (2i + 1) * length from
    // overflowing int.
    const std::int64_t numerator = (2 * static_cast<std::int64_t>(i) + 1) * sourceLength;
    return sourceStart + static_cast<int>(numerator / (2 * static_cast<std::int64_t>(targetLength)));
}

void copyOneToOne(const Bitmap &from, const Rect &source, Bitmap &to, const Rect &target)
{
    const ClippedCopy copy =
        clipOneToOne({from.width(), from.height()}, source, {to.width(), to.height()}, target);
    if (copy.isEmpty())
        return;
    // All clipped rows have the same width, so the byte count is worked out once.
    const std::size_t bytes = static_cast<std::size_t>(copy.right - copy.left) * 3;
    for (int y = copy.top; y < copy.bottom; ++y)
        std::memcpy(to.row(y + copy.dy) + static_cast<std::size_t>(copy.left + copy.dx) * 3,
                    from.row(y) + static_cast<std::size_t>(copy.left) * 3, bytes);
}

void stretch(const Bitmap &from, const Rect &source, Bitmap &to, const Rect &target)
{
    // Only the target is clipped here, to the bounds of `to`; source pixels outside `from` are
    // dropped per column and per row below.
    const int firstX = std::max(target.left, 0);
    const int lastX = std::min(target.right, to.width());
    const int firstY = std::max(target.top, 0);
    const int lastY = std::min(target.bottom, to.height());
    if (firstX >= lastX || firstY >= lastY)
        return;

    // Source columns once for the whole rectangle; -1 marks a column outside the source.
    std::vector<int> columns(static_cast<std::size_t>(lastX - firstX));
    for (int x = firstX; x < lastX; ++x) {
        // The offset is counted from target.left, not firstX, so columns clipped off the left do
        // not shift the sampling of the rest.
        const int sx = sampleIndex(source.left, x - target.left, source.width(), target.width());
        columns[static_cast<std::size_t>(x - firstX)] = sx >= 0 && sx < from.width() ? sx : -1;
    }
    for (int y = firstY; y < lastY; ++y) {
        const int sy = sampleIndex(source.top, y - target.top, source.height(), target.height());
        // A row whose source row lies outside `from` is skipped whole and keeps what `to` held.
        if (sy < 0 || sy >= from.height())
            continue;
        const std::uint8_t *in = from.row(sy);
        std::uint8_t *out = to.row(y) + static_cast<std::size_t>(firstX) * 3;
        for (const int sx : columns) {
            if (sx >= 0)
                std::memcpy(out, in + static_cast<std::size_t>(sx) * 3, 3);
            out += 3;
        }
    }
}

} // namespace

ClippedCopy clipOneToOne(Size from, const Rect &source, Size to, const Rect &target)
{
    // Shrink the pair of rectangles together until both lie inside their bitmaps.
    ClippedCopy copy;
    // Example: source left 10 and target left -5 give dx = -15 and left = max(10, 0, 15) = 15.
    // Source columns 10 to 14, whose targets would lie at -5 to -1, are dropped.
    copy.dx = target.left - source.left;
    copy.dy = target.top - source.top;
    copy.left = std::max({source.left, 0, -copy.dx});
    copy.top = std::max({source.top, 0, -copy.dy});
    copy.right = std::min({source.right, from.width, to.width - copy.dx});
    copy.bottom = std::min({source.bottom, from.height, to.height - copy.dy});
    return copy;
}

void copyRect(const Bitmap &from, const Rect &source, Bitmap &to, const Rect &target)
{
    // A rectangle with zero or negative width or height, including one whose right lies left of
    // its left, copies nothing.
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    if (source.width() == target.width() && source.height() == target.height())
        copyOneToOne(from, source, to, target);
    else
        stretch(from, source, to, target);
}

void copyWhole(const Bitmap &from, Bitmap &to, int left, int top)
{
    copyRect(from, {0, 0, from.width(), from.height()}, to,
             {left, top, left + from.width(), top + from.height()});
}

} // namespace tolvan
