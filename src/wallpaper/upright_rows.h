#pragma once

#include "wallpaper/bitmap.h"

#include <cstdint>
#include <memory>

namespace tolvan {

// Reverses the order of the `width` pixels of one row, in place.
void mirrorPixelRow(std::uint8_t *row, int width);

// Builds the upright picture from the rows of a picture as a camera stored them, turned and
// mirrored as its EXIF orientation (1 to 8) says. The decoder decodes each stored row into
// storedRow(y), in order, and calls finishRows() for every batch of at most kBatchRows rows.
//
// Orientations 1 to 4 need no copy of the picture: the rows go straight into the upright
// bitmap, in reverse order when it stands on its head (3, 4), and are mirrored in place (2, 3).
// The quarter turns 5 to 8 decode a batch of rows into a strip, then write it as columns.
class UprightRows {
public:
    static constexpr int kBatchRows = 16;

    // An orientation outside 1 to 8 counts as 1.
    UprightRows(int orientation, int storedWidth, int storedHeight);

    // Where stored row `y` is to be decoded: width * 3 bytes, blue-green-red.
    std::uint8_t *storedRow(int y);
    // Rows first .. first + count - 1 have been decoded into storedRow().
    void finishRows(int first, int count);

    // The upright picture: the stored size, with width and height swapped for quarter turns.
    Bitmap takePicture() { return std::move(picture_); }

private:
    void writeStripAsColumns(int first, int count);

    int storedWidth_;
    int storedHeight_;
    bool reverseRows_ = false;    // stored row y is upright row height - 1 - y
    bool mirrorRows_ = false;     // each row reads right to left
    bool quarterTurn_ = false;    // stored rows become upright columns
    bool reverseColumns_ = false; // quarter turns: stored row y is upright column height - 1 - y
    bool reverseStrip_ = false;   // quarter turns: stored pixel x lands in upright row width - 1 - x
    Bitmap picture_;
    std::unique_ptr<std::uint8_t[]> strip_;
};

} // namespace tolvan
