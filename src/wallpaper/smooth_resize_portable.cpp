/*
 * Plain-integer bilinear kernels that any processor runs. They fill one target row, or one target
 * column, from a given column onward, so the AVX2 kernels can finish whatever is left after their
 * eight-pixel groups.
 */
#include "wallpaper/smooth_resize_internal.h"

namespace tolvan {

void resizeRowPortable(const ResizeRowJob &job, int firstColumn)
{
    // The vertical weights add up to 65537, so even 255 in every input keeps each sum below 2^24.
    const std::uint32_t wB = job.fy + 1;
    const std::uint32_t wA = 65536 - job.fy;
    const std::uint8_t *a = job.rowA;
    const std::uint8_t *b = job.rowB;
    std::uint8_t *out = job.out + firstColumn * 3;
    for (int x = firstColumn; x < job.width; ++x, out += 3) {
        const std::uint32_t fx = job.fraction[x];
        // MulDiv(fx, w, 65536) for these non-negative values: the product stays
        // below 2^32 even with the rounding half added, so this is exact.
        const std::uint32_t wA1 = (fx * wA + 32768) >> 16;
        const std::uint32_t wB1 = (fx * wB + 32768) >> 16;
        const std::uint32_t wA0 = wA - wA1;
        const std::uint32_t wB0 = wB - wB1;
        const std::uint8_t *a0 = a + job.offset0[x];
        const std::uint8_t *a1 = a + job.offset1[x];
        const std::uint8_t *b0 = b + job.offset0[x];
        const std::uint8_t *b1 = b + job.offset1[x];
        for (int c = 0; c < 3; ++c) {
            // For fy 0 and fx 32768, wA0 and wA1 are 32768 and wB1 is 1. Inputs 100 and 200 then
            // give (300 * 32768 + b1) >> 16 = 150.
            const std::uint32_t sum = a0[c] * wA0 + a1[c] * wA1 + b0[c] * wB0 + b1[c] * wB1;
            out[c] = static_cast<std::uint8_t>(sum >> 16);
        }
    }
}

void resizeColumnPortable(const ResizeRowJob &job, int firstRow)
{
    // Down a column, the job's fy carries this column's horizontal fraction, and the table
    // supplies the per-row fy.
    const std::uint32_t fx = job.fy;
    const std::uint8_t *p = job.rowA; // source column p0
    const std::uint8_t *q = job.rowB; // source column p1
    std::uint8_t *out = job.out + firstRow * 3;
    for (int t = firstRow; t < job.width; ++t, out += 3) {
        const std::uint32_t fy = job.fraction[t];
        const std::uint32_t wB = fy + 1;
        const std::uint32_t wA = 65536 - fy;
        const std::uint32_t wA1 = (fx * wA + 32768) >> 16;
        const std::uint32_t wB1 = (fx * wB + 32768) >> 16;
        const std::uint32_t wA0 = wA - wA1;
        const std::uint32_t wB0 = wB - wB1;
        // Row iy of column p0 and p1, then row iy + 1 of both.
        const std::uint8_t *a0 = p + job.offset0[t];
        // Row iy of p0 and p1 takes the wA weights and row iy + 1 takes the wB weights, so each
        // product matches resizeRowPortable and the bytes are identical.
        const std::uint8_t *a1 = q + job.offset0[t];
        const std::uint8_t *b0 = p + job.offset1[t];
        const std::uint8_t *b1 = q + job.offset1[t];
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t sum = a0[c] * wA0 + a1[c] * wA1 + b0[c] * wB0 + b1[c] * wB1;
            out[c] = static_cast<std::uint8_t>(sum >> 16);
        }
    }
}

} // namespace tolvan
