#include "wallpaper/upright_rows.h"

#include <algorithm>
#include <cstring>

namespace tolvan {

UprightRows::UprightRows(int orientation, int storedWidth, int storedHeight)
    : storedWidth_(storedWidth), storedHeight_(storedHeight)
{
    switch (orientation) {
    case 2: // mirrored left to right
        mirrorRows_ = true;
        break;
    case 3: // half turn
        reverseRows_ = mirrorRows_ = true;
        break;
    case 4: // mirrored top to bottom
        reverseRows_ = true;
        break;
    case 5: // mirrored along the top-left to bottom-right diagonal
        quarterTurn_ = true;
        break;
    case 6: // to be turned a quarter clockwise
        quarterTurn_ = reverseColumns_ = true;
        break;
    case 7: // mirrored along the other diagonal
        quarterTurn_ = reverseColumns_ = reverseStrip_ = true;
        break;
    case 8: // to be turned a quarter anticlockwise
        quarterTurn_ = reverseStrip_ = true;
        break;
    default:
        break;
    }
    if (quarterTurn_) {
        picture_.resizeForOverwrite(storedHeight, storedWidth); // not cleared: every pixel gets decoded
        strip_.reset(new std::uint8_t[static_cast<std::size_t>(kBatchRows) * static_cast<std::size_t>(storedWidth) * 3]);
    } else {
        picture_.resizeForOverwrite(storedWidth, storedHeight);
    }
}

std::uint8_t *UprightRows::storedRow(int y)
{
    if (quarterTurn_)
        return strip_.get() + static_cast<std::size_t>(y % kBatchRows) * storedWidth_ * 3;
    return picture_.row(reverseRows_ ? storedHeight_ - 1 - y : y);
}

void UprightRows::finishRows(int first, int count)
{
    if (quarterTurn_) {
        writeStripAsColumns(first, count);
        return;
    }
    if (mirrorRows_) {
        for (int y = first; y < first + count; ++y)
            mirrorPixelRow(storedRow(y), storedWidth_);
    }
}

void mirrorPixelRow(std::uint8_t *row, int width)
{
    std::uint8_t *left = row;
    std::uint8_t *right = row + static_cast<std::size_t>(width - 1) * 3;
    for (; left < right; left += 3, right -= 3)
        std::swap_ranges(left, left + 3, right);
}

void UprightRows::writeStripAsColumns(int first, int count)
{
    // Stored pixel (x, y) lands in upright row x (or width - 1 - x), column y (or height - 1 - y).
    const std::uint8_t *rows[kBatchRows];
    for (int i = 0; i < count; ++i)
        rows[i] = storedRow(first + i);
    for (int x = 0; x < storedWidth_; ++x) {
        std::uint8_t *row = picture_.row(reverseStrip_ ? storedWidth_ - 1 - x : x);
        const std::size_t at = static_cast<std::size_t>(x) * 3;
        for (int i = 0; i < count; ++i) {
            const int y = first + i;
            const int column = reverseColumns_ ? storedHeight_ - 1 - y : y;
            std::memcpy(row + static_cast<std::size_t>(column) * 3, rows[i] + at, 3);
        }
    }
}

} // namespace tolvan
