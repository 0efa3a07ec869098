#include "wallpaper/smooth_resize.h"

#include "core/arithmetic.h"
#include "wallpaper/smooth_resize_internal.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace tolvan {

namespace {

// Below this many target pixels a second thread costs more than it saves.
constexpr long long minimumPixelsPerThread = 128 * 1024;

using RowKernel = void (*)(const ResizeRowJob &);

void portableRow(const ResizeRowJob &job)
{
    resizeRowPortable(job, 0);
}

RowKernel chooseKernel(ResizeKernel kernel)
{
    switch (kernel) {
    case ResizeKernel::Portable:
        return portableRow;
    case ResizeKernel::Avx2:
    case ResizeKernel::Automatic:
        break;
    }
    return avx2Supported() ? resizeRowAvx2 : portableRow;
}

int chooseThreads(int requested, const Bitmap &target)
{
    if (requested > 0)
        return std::min(requested, target.height());
    const long long pixels = static_cast<long long>(target.width()) * target.height();
    const long long byWork = std::max(1LL, pixels / minimumPixelsPerThread);
    const long long cores = std::max(1U, std::thread::hardware_concurrency());
    return static_cast<int>(std::min({byWork, cores, static_cast<long long>(target.height())}));
}

struct RowRange {
    const Bitmap *source;
    Bitmap *target;
    const ResizeColumns *columns;
    std::uint32_t ystep;
    RowKernel kernel;
};

void resizeRows(const RowRange &range, int firstRow, int endRow)
{
    const Bitmap &source = *range.source;
    const auto lastRow = static_cast<std::uint32_t>(source.height() - 1);
    ResizeRowJob job{range.columns->offset0.data(),
                     range.columns->offset1.data(),
                     range.columns->fraction.data(),
                     range.target->width(),
                     range.columns->neighbourEnd,
                     range.columns->wideReadEnd,
                     nullptr,
                     nullptr,
                     0,
                     nullptr};
    for (int y = firstRow; y < endRow; ++y) {
        // The running sum of ystep, wrapping in 32 bits as it would when added up.
        const std::uint32_t sy = static_cast<std::uint32_t>(y) * range.ystep;
        const std::uint32_t iy = std::min(sy >> 16, lastRow);
        job.rowA = source.row(static_cast<int>(iy));
        job.rowB = iy < lastRow ? source.row(static_cast<int>(iy + 1)) : job.rowA;
        job.fy = sy & 0xFFFF;
        job.out = range.target->row(y);
        range.kernel(job);
    }
}

} // namespace

bool avx2Supported()
{
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

void SmoothResizeWith(const Bitmap &source, Bitmap &target, const ResizeOptions &options)
{
    if (target.isEmpty())
        return;
    if (source.isEmpty()) {
        // Nothing to sample: the target is replaced by black.
        target.fill(0, 0, 0);
        return;
    }
    if (source.width() == target.width() && source.height() == target.height()) {
        std::memcpy(target.data(), source.data(), source.byteSize());
        return;
    }

    const ResizeColumns columns = makeResizeColumns(source.width(), target.width());
    const RowRange range{&source, &target, &columns,
                         static_cast<std::uint32_t>(MulDiv(source.height() - 1, 65536, target.height())),
                         chooseKernel(options.kernel)};

    const int threads = chooseThreads(options.threads, target);
    const int height = target.height();
    const auto boundary = [&](int part) {
        return static_cast<int>(static_cast<long long>(height) * part / threads);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int part = 1; part < threads; ++part) {
        try {
            helpers.emplace_back(resizeRows, std::cref(range), boundary(part), boundary(part + 1));
        } catch (const std::system_error &) {
            // No thread to be had: this one does that share as well.
            resizeRows(range, boundary(part), boundary(part + 1));
        }
    }
    resizeRows(range, 0, boundary(1));
    for (std::thread &helper : helpers)
        helper.join();
}

void SmoothResize(const Bitmap &source, Bitmap &target)
{
    SmoothResizeWith(source, target, ResizeOptions{});
}

} // namespace tolvan
