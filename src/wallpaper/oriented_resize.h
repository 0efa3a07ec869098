#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/canvas_copy.h"
#include "wallpaper/placement.h"
#include "wallpaper/smooth_resize_internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvan {

// How the rows of a picture as a camera stored them make its upright picture.
struct StoredOrder {
    bool columns = false; // each stored row is an upright column (a quarter turn)
    bool reverse = false; // stored row y is upright line count - 1 - y (bottom up, or right to left)
    bool mirror = false;  // each stored row runs backwards along its upright line
};

// The order of an EXIF orientation, 1 to 8; any other value counts as 1.
StoredOrder storedOrder(int orientation);

// The upright size of a picture stored as `stored` in `order`.
Size uprightSize(Size stored, StoredOrder order);

// One resize made while a picture is read: the picture resized to `size`, of which the pixels
// [area.left, area.right) x [area.top, area.bottom) go to (x + area.dx, y + area.dy) of `bitmap`.
struct StreamedTarget {
    Size size;
    ClippedCopy area;
    Bitmap *bitmap = nullptr;
};

// The whole resize into `bitmap`, which already has the resized size.
StreamedTarget wholeBitmapTarget(Bitmap &bitmap);

// SmoothResize() of an upright picture that arrives a line at a time in its stored order: rows
// top down or bottom up, or columns left to right or right to left. The same bytes, made from no
// more than the current line and the one before it, so the picture never needs to exist whole.
// Target rows are made as soon as their two source rows are here; from columns, target columns
// are made as soon as their two source columns are here.
class OrientedResize {
public:
    OrientedResize(Size upright, StoredOrder order, const StreamedTarget &target);

    // False when the targets would not read the lines in their order (a size so large that the
    // position leaves 32 bits); such a resize needs the whole picture.
    static bool canStream(Size upright, StoredOrder order, Size size);

    // Bytes that must be readable after the end of each line (see resizeMirroredRowAvx2).
    static constexpr std::size_t kLineSlack = 8;

    // Upright line `line` (a row, or a column) has arrived as stored: its pixels in upright order
    // (top down for a column), or backwards when the order is mirrored; `before` is the line that
    // arrived just before it, unused for the first. Lines come in the stored order, each once,
    // each followed by kLineSlack readable bytes.
    void addLine(int line, const std::uint8_t *before, const std::uint8_t *current);

private:
    static constexpr int kBatch = 16; // target columns written to the bitmap together

    void make(int index, const std::uint8_t *a, const std::uint8_t *b);
    void writeBatch();
    void copyLine(int line, const std::uint8_t *pixels);

    StoredOrder order_;
    StreamedTarget target_;
    int first_ = 0;      // targets across the lines: rows, or columns; [first_, end_)
    int end_ = 0;
    int next_ = 0;       // the next of them to make
    int alongFirst_ = 0; // the pixels made along each: [alongFirst_, alongEnd_)
    int alongEnd_ = 0;
    bool copy_ = false;  // the same size: copied unchanged, as SmoothResize does
    ResizeColumns across_;
    ResizeColumns along_;
    RowKernel kernel_ = nullptr;
    std::vector<std::uint8_t> columns_; // target columns made, before they go into the bitmap
    int batched_ = 0;                   // how many
    int batchStart_ = 0;                // the first made of them
};

// Feeds the rows of a stored picture, one at a time and in their stored order, to resizes of its
// upright picture: two rows of memory whatever the picture's size.
class StoredRowFeed {
public:
    // Every target must pass OrientedResize::canStream().
    StoredRowFeed(int orientation, Size stored, const std::vector<StreamedTarget> &targets);

    // Where the next stored row is to be written: stored width * 3 bytes, blue-green-red.
    std::uint8_t *nextRow();
    // That row is written: it goes to every resize.
    void rowDone();

private:
    StoredOrder order_;
    Size stored_;
    int lineCount_;
    int row_ = 0;
    std::vector<OrientedResize> resizes_;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> rows_; // two rows: row y in y % 2
};

} // namespace tolvan
