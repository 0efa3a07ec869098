#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/canvas_copy.h"
#include "wallpaper/placement.h"
#include "wallpaper/smooth_resize_internal.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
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
// upright picture: a few rows of memory whatever the picture's size. For a large picture the
// resizes run on a second thread while the next rows are read, in the same order, so the result
// is the same.
class StoredRowFeed {
public:
    // Every target must pass OrientedResize::canStream().
    StoredRowFeed(int orientation, Size stored, const std::vector<StreamedTarget> &targets);
    // Without finish() (the reading failed), the resizes stop where they are.
    ~StoredRowFeed();
    StoredRowFeed(const StoredRowFeed &) = delete;
    StoredRowFeed &operator=(const StoredRowFeed &) = delete;

    // Where the next stored row is to be written: stored width * 3 bytes, blue-green-red.
    std::uint8_t *nextRow();
    // That row is written: it goes to every resize.
    void rowDone();
    // Every row is written: returns once every resize has taken them all.
    void finish();

private:
    static constexpr int kRingRows = 32;                 // rows in flight with a second thread
    static constexpr int kHandOverRows = 8;              // rows handed to it at a time
    static constexpr long long kThreadPixels = 1 << 19; // smaller resizes are made in line

    std::uint8_t *slot(int row) { return rows_.data() + static_cast<std::size_t>(row % ringRows_) * rowBytes_; }
    // Stored row `row` (and the one before it) goes to every resize.
    void addRow(int row);
    // The second thread: each row as soon as it is written.
    void resizeRows();
    void handOver(int rows);
    void stopResizing();

    StoredOrder order_;
    int lineCount_;
    int row_ = 0; // the next row to be written
    std::vector<OrientedResize> resizes_;
    std::size_t rowBytes_ = 0;
    int ringRows_ = 2;
    std::vector<std::uint8_t> rows_; // ringRows_ rows: row y in y % ringRows_
    std::thread resizer_;
    std::atomic<int> written_{0}; // rows written; -1 tells the resizer to stop
    std::atomic<int> resized_{0}; // rows every resize has taken
};

} // namespace tolvan
