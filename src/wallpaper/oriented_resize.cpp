#include "wallpaper/oriented_resize.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace tolvan {

StoredOrder storedOrder(int orientation)
{
    switch (orientation) {
    case 2: return {false, false, true};  // mirrored left to right
    case 3: return {false, true, true};   // half turn
    case 4: return {false, true, false};  // mirrored top to bottom
    case 5: return {true, false, false};  // mirrored along the top-left to bottom-right diagonal
    case 6: return {true, true, false};   // to be turned a quarter clockwise
    case 7: return {true, true, true};    // mirrored along the other diagonal
    case 8: return {true, false, true};   // to be turned a quarter anticlockwise
    default: return {};
    }
}

Size uprightSize(Size stored, StoredOrder order)
{
    return order.columns ? Size{stored.height, stored.width} : stored;
}

StreamedTarget wholeBitmapTarget(Bitmap &bitmap)
{
    return {{bitmap.width(), bitmap.height()}, {0, 0, bitmap.width(), bitmap.height(), 0, 0}, &bitmap};
}

OrientedResize::OrientedResize(Size upright, StoredOrder order, const StreamedTarget &target)
    : order_(order), target_(target), copy_(upright == target.size)
{
    const int lines = order.columns ? upright.width : upright.height;
    const int length = order.columns ? upright.height : upright.width;
    const int across = order.columns ? target.size.width : target.size.height;
    const int along = order.columns ? target.size.height : target.size.width;
    const ClippedCopy &area = target.area;
    first_ = std::max(order.columns ? area.left : area.top, 0);
    end_ = std::min(order.columns ? area.right : area.bottom, across);
    alongFirst_ = std::max(order.columns ? area.top : area.left, 0);
    alongEnd_ = std::min(order.columns ? area.bottom : area.right, along);
    if (lines <= 0 || length <= 0 || alongFirst_ >= alongEnd_)
        end_ = first_; // nothing to sample, or nothing wanted: nothing is made
    next_ = order.reverse ? end_ - 1 : first_;
    if (order.columns) // a batch of columns, and room for a four-byte read past the last
        columns_.resize(static_cast<std::size_t>(std::max(alongEnd_ - alongFirst_, 0)) * 3 * kBatch + 4);
    if (copy_ || first_ >= end_)
        return;
    across_ = makeResizeColumns(lines, across);
    along_ = makeResizeColumns(length, along);
    if (order.mirror) {
        // The stored line runs backwards along the upright one: its pixel p is stored at
        // length - 1 - p. The wide reads then start at p1, just before p0.
        const auto last = static_cast<std::uint32_t>(length - 1) * 3;
        for (std::size_t i = 0; i < along_.offset0.size(); ++i) {
            along_.offset0[i] = last - along_.offset0[i];
            along_.offset1[i] = last - along_.offset1[i];
        }
        along_.wideReadEnd = along_.neighbourEnd;
    }
    kernel_ = chooseLineKernel(order.columns, order.mirror);
}

bool OrientedResize::canStream(Size upright, StoredOrder order, Size size)
{
    const int lines = order.columns ? upright.width : upright.height;
    const int across = order.columns ? size.width : size.height;
    if (lines <= 0 || across <= 0)
        return true;
    const auto step = static_cast<unsigned long long>(rowStep(lines, across));
    return static_cast<unsigned long long>(across - 1) * step < (1ULL << 32);
}

void OrientedResize::addLine(int line, const std::uint8_t *before, const std::uint8_t *current)
{
    if (copy_) {
        if (line >= first_ && line < end_)
            copyLine(line, current);
        return;
    }
    const auto lineAt = [&](std::uint32_t offset) {
        return static_cast<int>(offset / 3) == line ? current : before;
    };
    // Target i reads lines i0 and i1 (i1 = i0 + 1, or i0 at the last line). In the stored order
    // it is made once the later of them is here: from the top or left once i1 is, from the
    // bottom or right once i0 is.
    if (!order_.reverse) {
        for (; next_ < end_; ++next_) {
            if (static_cast<int>(across_.offset1[next_] / 3) > line)
                return;
            make(next_, lineAt(across_.offset0[next_]), lineAt(across_.offset1[next_]));
        }
    } else {
        for (; next_ >= first_; --next_) {
            if (static_cast<int>(across_.offset0[next_] / 3) < line)
                return;
            make(next_, lineAt(across_.offset0[next_]), lineAt(across_.offset1[next_]));
        }
    }
    writeBatch(); // the last columns
}

void OrientedResize::make(int index, const std::uint8_t *a, const std::uint8_t *b)
{
    const int count = alongEnd_ - alongFirst_;
    ResizeRowJob job{along_.offset0.data() + alongFirst_,
                     along_.offset1.data() + alongFirst_,
                     along_.fraction.data() + alongFirst_,
                     count,
                     std::clamp(along_.neighbourEnd - alongFirst_, 0, count),
                     std::clamp(along_.wideReadEnd - alongFirst_, 0, count),
                     a,
                     b,
                     across_.fraction[static_cast<std::size_t>(index)],
                     nullptr};
    if (!order_.columns) {
        const ClippedCopy &area = target_.area;
        job.out = target_.bitmap->row(index + area.dy) + static_cast<std::size_t>(alongFirst_ + area.dx) * 3;
        kernel_(job);
        return;
    }
    // Columns are made one after another, rightwards or leftwards; a batch of them goes into the
    // bitmap together, so that each of its rows is written once a batch rather than a pixel at a
    // time per column.
    if (batched_ == 0)
        batchStart_ = index;
    job.out = columns_.data() + static_cast<std::size_t>(batched_) * count * 3;
    kernel_(job);
    ++batched_;
    if (batched_ == kBatch)
        writeBatch();
}

void OrientedResize::writeBatch()
{
    if (batched_ == 0)
        return;
    const int count = alongEnd_ - alongFirst_;
    const std::size_t slotBytes = static_cast<std::size_t>(count) * 3;
    // The leftmost column of the batch and the slot of each column from there.
    const int left = order_.reverse ? batchStart_ - batched_ + 1 : batchStart_;
    const std::uint8_t *slot[kBatch];
    for (int k = 0; k < batched_; ++k)
        slot[k] = columns_.data() + slotBytes * static_cast<std::size_t>(order_.reverse ? batched_ - 1 - k : k);
    const ClippedCopy &area = target_.area;
    Bitmap &bitmap = *target_.bitmap;
    for (int i = 0; i < count; ++i) {
        std::uint8_t *out = bitmap.row(alongFirst_ + i + area.dy) + static_cast<std::size_t>(left + area.dx) * 3;
        const std::size_t at = static_cast<std::size_t>(i) * 3;
        // Four bytes a pixel, the fourth overwritten by the next; three for the last.
        int k = 0;
        for (; k + 1 < batched_; ++k, out += 3)
            std::memcpy(out, slot[k] + at, 4);
        std::memcpy(out, slot[k] + at, 3);
    }
    batched_ = 0;
}

void OrientedResize::copyLine(int line, const std::uint8_t *pixels)
{
    // Pixel p of the upright line is stored at p, or at length - 1 - p when it runs backwards.
    const ClippedCopy &area = target_.area;
    Bitmap &bitmap = *target_.bitmap;
    const int length = order_.columns ? target_.size.height : target_.size.width;
    for (int p = alongFirst_; p < alongEnd_; ++p) {
        const std::uint8_t *from = pixels + static_cast<std::size_t>(order_.mirror ? length - 1 - p : p) * 3;
        std::uint8_t *to = order_.columns ? bitmap.row(p + area.dy) + static_cast<std::size_t>(line + area.dx) * 3
                                          : bitmap.row(line + area.dy) + static_cast<std::size_t>(p + area.dx) * 3;
        std::memcpy(to, from, 3);
    }
}

StoredRowFeed::StoredRowFeed(int orientation, Size stored, const std::vector<StreamedTarget> &targets)
    : order_(storedOrder(orientation)), lineCount_(std::max(stored.height, 0))
{
    const Size upright = uprightSize(stored, order_);
    resizes_.reserve(targets.size());
    for (const StreamedTarget &target : targets)
        resizes_.emplace_back(upright, order_, target);
    rowBytes_ = static_cast<std::size_t>(std::max(stored.width, 0)) * 3 + OrientedResize::kLineSlack;
    // The resizes' work grows with the pixels they make: a preview alone is made in line.
    long long made = 0;
    for (const StreamedTarget &target : targets)
        made += static_cast<long long>(std::max(target.area.right - target.area.left, 0))
                * std::max(target.area.bottom - target.area.top, 0);
    if (made >= kThreadPixels && std::thread::hardware_concurrency() > 1) {
        ringRows_ = kRingRows;
        rows_.resize(rowBytes_ * static_cast<std::size_t>(ringRows_));
        try {
            resizer_ = std::thread(&StoredRowFeed::resizeRows, this);
            return;
        } catch (const std::system_error &) {
            // No thread to be had: the rows are resized in line.
        }
    }
    ringRows_ = 2;
    rows_.assign(rowBytes_ * 2, 0);
}

StoredRowFeed::~StoredRowFeed()
{
    stopResizing();
}

std::uint8_t *StoredRowFeed::nextRow()
{
    if (resizer_.joinable()) {
        // The slot's previous row is free once the row after it has been resized.
        const int needed = row_ - ringRows_ + 2;
        for (int resized = resized_.load(std::memory_order_acquire); resized < needed;
             resized = resized_.load(std::memory_order_acquire))
            resized_.wait(resized, std::memory_order_acquire);
    }
    return slot(row_);
}

void StoredRowFeed::rowDone()
{
    if (!resizer_.joinable())
        addRow(row_);
    else if ((row_ + 1) % kHandOverRows == 0)
        handOver(row_ + 1);
    ++row_;
}

void StoredRowFeed::finish()
{
    if (!resizer_.joinable())
        return;
    handOver(row_);
    resizer_.join();
}

void StoredRowFeed::handOver(int rows)
{
    written_.store(rows, std::memory_order_release);
    written_.notify_one();
}

void StoredRowFeed::addRow(int row)
{
    const std::uint8_t *current = slot(row);
    const std::uint8_t *before = slot(row + ringRows_ - 1);
    const int line = order_.reverse ? lineCount_ - 1 - row : row;
    for (OrientedResize &resize : resizes_)
        resize.addLine(line, before, current);
}

void StoredRowFeed::resizeRows()
{
    for (int row = 0; row < lineCount_; ++row) {
        for (int written = written_.load(std::memory_order_acquire); written <= row;
             written = written_.load(std::memory_order_acquire)) {
            if (written < 0)
                return;
            written_.wait(written, std::memory_order_acquire);
        }
        addRow(row);
        resized_.store(row + 1, std::memory_order_release);
        resized_.notify_one();
    }
}

void StoredRowFeed::stopResizing()
{
    if (!resizer_.joinable())
        return;
    handOver(-1);
    resizer_.join();
}

} // namespace tolvan
