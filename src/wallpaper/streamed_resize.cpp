#include "wallpaper/streamed_resize.h"

#include <algorithm>
#include <utility>

namespace tolvan {

StreamedResize::StreamedResize(Size source, Size size, int firstRow, int endRow, ResizedRow sink)
    : source_(source), size_(size), next_(std::max(firstRow, 0)), end_(std::min(endRow, size.height)),
      sink_(std::move(sink)), copy_(source.width == size.width && source.height == size.height)
{
    if (source.width <= 0 || source.height <= 0 || size.width <= 0)
        end_ = next_; // nothing to sample: nothing is sent, as with SmoothResizeRows
    if (copy_ || next_ >= end_)
        return;
    ystep_ = rowStep(source.height, size.height);
    columns_ = makeResizeColumns(source.width, size.width);
    kernel_ = chooseRowKernel(ResizeKernel::Automatic);
    buffer_.resize(static_cast<std::size_t>(size.width) * 3);
}

bool StreamedResize::canStream(Size source, Size size)
{
    if (source.height <= 0 || size.height <= 0)
        return true;
    const auto step = static_cast<unsigned long long>(rowStep(source.height, size.height));
    return static_cast<unsigned long long>(size.height - 1) * step < (1ULL << 32);
}

int StreamedResize::sourceRowFor(int targetRow) const
{
    const std::uint32_t sy = static_cast<std::uint32_t>(targetRow) * ystep_;
    return static_cast<int>(std::min(sy >> 16, static_cast<std::uint32_t>(source_.height - 1)));
}

void StreamedResize::addRow(int y, const std::uint8_t *previous, const std::uint8_t *current)
{
    if (copy_) {
        // A picture of the same size is copied unchanged.
        if (y >= next_ && y < end_) {
            sink_(y, current);
            next_ = y + 1;
        }
        return;
    }
    const int lastRow = source_.height - 1;
    ResizeRowJob job{columns_.offset0.data(), columns_.offset1.data(), columns_.fraction.data(), size_.width,
                     columns_.neighbourEnd, columns_.wideReadEnd, nullptr, nullptr, 0, buffer_.data()};
    // Target row t reads source rows iy and iy + 1 (iy alone at the bottom edge); it is
    // made once the lower of them is here.
    while (next_ < end_) {
        const int iy = sourceRowFor(next_);
        const int needed = std::min(iy + 1, lastRow);
        if (needed > y)
            return;
        job.rowA = iy == y ? current : previous;
        job.rowB = iy < lastRow ? current : job.rowA;
        job.fy = (static_cast<std::uint32_t>(next_) * ystep_) & 0xFFFF;
        kernel_(job);
        sink_(next_, buffer_.data());
        ++next_;
    }
}

} // namespace tolvan
