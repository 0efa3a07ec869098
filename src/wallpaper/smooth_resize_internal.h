#pragma once

// Internals of SmoothResize shared by its row kernels and by the tests.

#include "wallpaper/bitmap.h"

#include <cstdint>
#include <vector>

namespace tolvan {

// Where each target column samples the source, worked out once per call.
struct ResizeColumns {
    std::vector<std::uint32_t> offset0;  // byte offset of the left neighbour (3 * p0)
    std::vector<std::uint32_t> offset1;  // byte offset of the right neighbour (3 * p1)
    std::vector<std::uint32_t> fraction; // fx, the lower 16 bits of the position
    // Columns [0, neighbourEnd) all have p1 = p0 + 1; the vector kernel works
    // only there, so it never needs to special-case the last source column.
    int neighbourEnd = 0;
    // Columns [0, wideReadEnd) may read eight bytes from offset0 in any row.
    int wideReadEnd = 0;
};

ResizeColumns makeResizeColumns(int sourceWidth, int targetWidth);

// A plain view of the column table and one target row, free of library types so
// the kernel built with wider instructions instantiates nothing that is shared.
struct ResizeRowJob {
    const std::uint32_t *offset0;
    const std::uint32_t *offset1;
    const std::uint32_t *fraction;
    int width;
    int neighbourEnd;
    int wideReadEnd;
    const std::uint8_t *rowA;
    const std::uint8_t *rowB;
    std::uint32_t fy;
    std::uint8_t *out;
};

// Fills target columns [firstColumn, width) of one row; any CPU.
void resizeRowPortable(const ResizeRowJob &job, int firstColumn);
// Fills the whole row with AVX2; only call when avx2Supported().
void resizeRowAvx2(const ResizeRowJob &job);

// The same resize made a target column at a time, for a picture whose columns arrive whole
// (a quarter-turned photo, whose stored rows are its columns). The job then reads:
// rowA and rowB the source columns p0 and p1 (indexed by source row), the table the target
// rows (offsets of iy and iy + 1, fractions fy), `fy` the column's own fraction fx, and `out`
// receives the target column top to bottom, `width` pixels. The bytes are SmoothResize's.
void resizeColumnPortable(const ResizeRowJob &job, int firstRow);
void resizeColumnAvx2(const ResizeRowJob &job);

// The AVX2 kernels for a source line that runs backwards: the table's offsets count from the
// line's far end (3 * (length - 1) - offset), so p1 lies just before p0. The portable kernels
// need no other form: they read both offsets as they are. In [0, wideReadEnd) the eight bytes
// are read at offset1; for p0 = 0 they reach two bytes past the line's end.
void resizeMirroredRowAvx2(const ResizeRowJob &job);
void resizeMirroredColumnAvx2(const ResizeRowJob &job);

// True when this build has the AVX2 kernels: an x86-64 build with TOLVAN_X86_64_KERNELS on.
bool avx2KernelsBuilt();
// True when this build has the AVX2 kernels and the processor runs them.
bool avx2Supported();

// Avx2 falls back to the portable kernel on a processor without it.
enum class ResizeKernel { Automatic, Portable, Avx2 };

struct ResizeOptions {
    ResizeKernel kernel = ResizeKernel::Automatic;
    int threads = 0; // 0: chosen from the target size and the processor count
};

using RowKernel = void (*)(const ResizeRowJob &);

// The row kernel for `kernel` on this processor.
RowKernel chooseRowKernel(ResizeKernel kernel);
// The kernel for this processor along rows or down columns (see resizeColumnPortable), of a
// source line running forwards or backwards (see resizeMirroredRowAvx2).
RowKernel chooseLineKernel(bool columns, bool mirrored);

// The 16.16 step between the source rows of two target rows.
std::uint32_t rowStep(int sourceHeight, int targetHeight);

// SmoothResize with the kernel and thread count fixed by the caller.
void SmoothResizeWith(const Bitmap &source, Bitmap &target, const ResizeOptions &options);

} // namespace tolvan
