/*
 * Scales 24-bit bitmaps bilinearly by running a row kernel over the target rows, with the rows
 * shared out between threads. SmoothResizeWith and SmoothResizeRows each build one column table
 * and a vertical step, pack them with the chosen kernel into a RowRange, and pass it to
 * resizeRowsInParallel. Each thread runs resizeRows on its own slice, filling a ResizeRowJob per
 * row. The table and the source are only read; threads write either different target rows or their
 * own buffer, which is handed to the sink.
 */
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

// Adapts the portable kernel to the RowKernel signature by starting at column 0.
void portableRow(const ResizeRowJob &job)
{
    resizeRowPortable(job, 0);
}

void portableColumn(const ResizeRowJob &job)
{
    resizeColumnPortable(job, 0);
}

// A positive request is capped at the row count, so no thread gets an empty share.
int chooseThreads(int requested, int width, int rows)
{
    if (requested > 0)
        return std::min(requested, rows);
    const long long pixels = static_cast<long long>(width) * rows;
    // For a 1920x1080 target, 2,073,600 / 131,072 gives 15 threads by work; eight cores would then
    // cap that at 8.
    const long long byWork = std::max(1LL, pixels / minimumPixelsPerThread);
    const long long cores = std::max(1U, std::thread::hardware_concurrency());
    return static_cast<int>(std::min({byWork, cores, static_cast<long long>(rows)}));
}

// Read-only description of one resize, shared by reference between all its threads; exactly one of
// target and sink is set.
struct RowRange {
    const Bitmap *source;
    int targetWidth;
    const ResizeColumns *columns;
    std::uint32_t ystep;
    RowKernel kernel;
    Bitmap *target;         // rows go here, or
    const ResizedRow *sink; // each row is handed here from a buffer of its thread
};

// Target rows go either straight into the target or into this thread's own buffer, which is then
// passed to the sink.
void resizeRows(const RowRange &range, int firstRow, int endRow)
{
    const Bitmap &source = *range.source;
    const auto lastRow = static_cast<std::uint32_t>(source.height() - 1);
    ResizeRowJob job{range.columns->offset0.data(),
                     range.columns->offset1.data(),
                     range.columns->fraction.data(),
                     range.targetWidth,
                     range.columns->neighbourEnd,
                     range.columns->wideReadEnd,
                     nullptr,
                     nullptr,
                     0,
                     nullptr};
    // With a target bitmap, the kernel writes straight into its rows, so no buffer is allocated.
    std::vector<std::uint8_t> buffer(range.target ? 0 : static_cast<std::size_t>(range.targetWidth) * 3);
    for (int y = firstRow; y < endRow; ++y) {
        // The running sum of ystep, wrapping in 32 bits as it would when added up.
        const std::uint32_t sy = static_cast<std::uint32_t>(y) * range.ystep;
        // Source height 3 and target height 4 give a step of 32768, so rows 0 to 3 read iy 0, 0,
        // 1, 1 with fy 0, 32768, 0, 32768.
        const std::uint32_t iy = std::min(sy >> 16, lastRow);
        job.rowA = source.row(static_cast<int>(iy));
        // On the last source row there is no row below, so both inputs are that row.
        job.rowB = iy < lastRow ? source.row(static_cast<int>(iy + 1)) : job.rowA;
        job.fy = sy & 0xFFFF;
        job.out = range.target ? range.target->row(y) : buffer.data();
        range.kernel(job);
        if (range.sink)
            (*range.sink)(y, buffer.data());
    }
}

// Rows [firstRow, endRow) of the range, shared out over `threads` threads.
void resizeRowsInParallel(const RowRange &range, int firstRow, int endRow, int threads)
{
    const int rows = endRow - firstRow;
    // Splits the rows in proportion to part. For 1080 rows over 8 threads, part 1 ends at row 135,
    // and the last boundary is always endRow.
    const auto boundary = [&](int part) {
        return firstRow + static_cast<int>(static_cast<long long>(rows) * part / threads);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int part = 1; part < threads; ++part) {
        try {
            // The range is passed by reference; this is sound because every helper is joined
            // before this function returns.
            helpers.emplace_back(resizeRows, std::cref(range), boundary(part), boundary(part + 1));
        } catch (const std::system_error &) {
            // No thread to be had: this one does that share as well.
            resizeRows(range, boundary(part), boundary(part + 1));
        }
    }
    // The calling thread takes part 0 only after starting the helpers, so all parts run at the
    // same time.
    resizeRows(range, firstRow, boundary(1));
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

RowKernel chooseRowKernel(ResizeKernel kernel)
{
    switch (kernel) {
    case ResizeKernel::Portable:
        return portableRow;
    case ResizeKernel::Avx2:
    case ResizeKernel::Automatic:
        break;
    }
#if TOLVAN_AVX2_KERNELS
    // Automatic and Avx2 both end up here, so Avx2 on a processor without it gets the portable
    // kernel.
    return avx2Supported() ? resizeRowAvx2 : portableRow;
#else
    return portableRow;
#endif
}

// Mirroring matters only to the AVX2 kernels; the portable ones read each offset as stored.
RowKernel chooseLineKernel(bool columns, bool mirrored)
{
#if TOLVAN_AVX2_KERNELS
    if (avx2Supported()) {
        if (columns)
            return mirrored ? resizeMirroredColumnAvx2 : resizeColumnAvx2;
        return mirrored ? resizeMirroredRowAvx2 : resizeRowAvx2;
    }
#else
    (void)mirrored; // the portable kernels read a backward line's offsets as they are
#endif
    return columns ? portableColumn : portableRow;
}

// MulDiv of (height - 1) by 65536 over the target height. For example, source 3 and target 4 give
// 32768, half a source row per target row.
std::uint32_t rowStep(int sourceHeight, int targetHeight)
{
    return static_cast<std::uint32_t>(MulDiv(sourceHeight - 1, 65536, targetHeight));
}

bool avx2KernelsBuilt()
{
    return TOLVAN_AVX2_KERNELS != 0;
}

bool avx2Supported()
{
#if TOLVAN_AVX2_KERNELS
    // The check is made once; a function-local static is initialised only once, even when several
    // threads call it first.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
#else
    return false; // this build has no AVX2 kernels to run
#endif
}

// The column table is built once per call and shared by all threads.
void SmoothResizeWith(const Bitmap &source, Bitmap &target, const ResizeOptions &options)
{
    if (target.isEmpty())
        return;
    if (source.isEmpty()) {
        // Nothing to sample: the target is replaced by black.
        target.fill(0, 0, 0);
        return;
    }
    // Bitmaps of equal size are copied byte for byte, as in the reference scaler.
    if (source.width() == target.width() && source.height() == target.height()) {
        std::memcpy(target.data(), source.data(), source.byteSize());
        return;
    }

    const ResizeColumns columns = makeResizeColumns(source.width(), target.width());
    const RowRange range{&source, target.width(), &columns, rowStep(source.height(), target.height()),
                         chooseRowKernel(options.kernel), &target, nullptr};
    resizeRowsInParallel(range, 0, target.height(), chooseThreads(options.threads, target.width(), target.height()));
}

void SmoothResizeRows(const Bitmap &source, Size size, int firstRow, int endRow, const ResizedRow &sink)
{
    // The row range is clamped to the target height, so an empty or out-of-range request sends
    // nothing.
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, size.height);
    if (source.isEmpty() || size.width <= 0 || firstRow >= endRow)
        return;
    if (source.width() == size.width && source.height() == size.height) {
        // SmoothResize copies a picture of the same size unchanged.
        for (int y = firstRow; y < endRow; ++y)
            sink(y, source.row(y));
        return;
    }
    const ResizeColumns columns = makeResizeColumns(source.width(), size.width);
    const RowRange range{&source, size.width, &columns, rowStep(source.height(), size.height),
                         chooseRowKernel(ResizeKernel::Automatic), nullptr, &sink};
    // The thread count is chosen from the rows asked for, not from the whole picture.
    resizeRowsInParallel(range, firstRow, endRow, chooseThreads(0, size.width, endRow - firstRow));
}

void SmoothResize(const Bitmap &source, Bitmap &target)
{
    SmoothResizeWith(source, target, ResizeOptions{});
}

} // namespace tolvan
