// Built with -mavx2 and called only after a run-time check of the processor.
// It touches nothing but raw pointers, so no inline library code compiled for
// AVX2 can end up shared with the rest of the program.

#include "wallpaper/smooth_resize_internal.h"

#include <immintrin.h>

namespace tolvan {

namespace {

__m256i load8(const std::uint32_t *values)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values));
}

// Picks byte n of the first two quadwords of each half into 32-bit lanes
// (dwords 0 and 1 when low is true, else dwords 2 and 3); all else zero.
__m256i quadSelector(char n, bool low)
{
    const char z = -1;
    const char m = char(n + 8);
    if (low)
        return _mm256_setr_epi8(n, z, z, z, m, z, z, z, z, z, z, z, z, z, z, z,
                                n, z, z, z, m, z, z, z, z, z, z, z, z, z, z, z);
    return _mm256_setr_epi8(z, z, z, z, z, z, z, z, n, z, z, z, m, z, z, z,
                            z, z, z, z, z, z, z, z, n, z, z, z, m, z, z, z);
}

struct Selectors {
    __m256i low[6];
    __m256i high[6];
};

// Pixels 0, 1, 4, 5 in `first` and 2, 3, 6, 7 in `second`, each quadword
// holding blue, green, red of p0 then of p1: byte n of all eight, in order.
inline __m256i sample(const Selectors &selectors, __m256i first, __m256i second, int n)
{
    return _mm256_or_si256(_mm256_shuffle_epi8(first, selectors.low[n]),
                           _mm256_shuffle_epi8(second, selectors.high[n]));
}

// Eight bytes at row + first and at row + second, side by side.
inline __m128i loadPair(const std::uint8_t *row, std::uint32_t first, std::uint32_t second)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + first));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double *>(row + second)));
}

// Quadwords of pixels 0, 1, 4, 5 (first) or 2, 3, 6, 7 (second) of a group of eight.
inline __m256i loadQuad(const std::uint8_t *row, const std::uint32_t *offsets, int first)
{
    return _mm256_set_m128i(loadPair(row, offsets[first + 4], offsets[first + 5]),
                            loadPair(row, offsets[first], offsets[first + 1]));
}

// Along a row (Columns false): the row's fy is fixed and each target pixel has its own fx.
// Down a column (Columns true): rowA and rowB are the source columns p0 and p1, the column's
// fx is fixed and each target pixel has its own fy; the loads are the same, the weights move.
// Mirrored: the source line runs backwards (offsets counted from its far end), so the eight bytes
// are read at p1, which lies just before p0, and the two pixels they hold change places.
template <bool Columns, bool Mirrored>
void resizeAvx2(const ResizeRowJob &job)
{
    const __m256i fixedWA = _mm256_set1_epi32(static_cast<int>(65536 - job.fy));
    const __m256i fixedWB = _mm256_set1_epi32(static_cast<int>(job.fy + 1));
    const __m256i fixedFraction = _mm256_set1_epi32(static_cast<int>(job.fy));
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i full = _mm256_set1_epi32(65536);
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i greenMask = _mm256_set1_epi32(0xFF00);
    const __m256i redMask = _mm256_set1_epi32(0xFF0000);
    Selectors selectors;
    for (int n = 0; n < 6; ++n) {
        selectors.low[n] = quadSelector(static_cast<char>(n), true);
        selectors.high[n] = quadSelector(static_cast<char>(n), false);
    }
    const char z = -1;
    // Four blue-green-red-zero pixels of each half to twelve bytes, then the two
    // halves joined into 24 bytes at the bottom.
    const __m256i squeeze = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z, z,
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z, z);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);

    // Eight bytes read at 3 * p0 hold p0 and p1 = p0 + 1; in [0, wideReadEnd)
    // such a read stays inside the source.
    const std::uint8_t *a = job.rowA;
    const std::uint8_t *b = job.rowB;

    int x = 0;
    for (; x + 8 <= job.wideReadEnd; x += 8) {
        const std::uint32_t *offsets = (Mirrored ? job.offset1 : job.offset0) + x;
        const __m256i a1 = loadQuad(a, offsets, 0);
        const __m256i a2 = loadQuad(a, offsets, 2);
        const __m256i b1 = loadQuad(b, offsets, 0);
        const __m256i b2 = loadQuad(b, offsets, 2);

        // Reductions run through the source faster than the hardware fetches it.
        const std::uint32_t ahead = job.offset0[x] + 512;
        _mm_prefetch(reinterpret_cast<const char *>(job.rowA) + ahead, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char *>(job.rowB) + ahead, _MM_HINT_T0);

        const __m256i fraction = load8(job.fraction + x);
        const __m256i fx = Columns ? fixedFraction : fraction;
        const __m256i wA = Columns ? _mm256_sub_epi32(full, fraction) : fixedWA;
        const __m256i wB = Columns ? _mm256_add_epi32(fraction, one) : fixedWB;
        // MulDiv(fx, w, 65536): exact in 32 bits for these operands.
        const __m256i wA1 = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(fx, wA), half), 16);
        const __m256i wB1 = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(fx, wB), half), 16);
        const __m256i wA0 = _mm256_sub_epi32(wA, wA1);
        const __m256i wB0 = _mm256_sub_epi32(wB, wB1);
        // The four loads: a at o0 and o0 + 3, b at o0 and o0 + 3. Along a row they are
        // (iy, p0), (iy, p1), (iy + 1, p0), (iy + 1, p1); down a column (iy, p0), (iy + 1, p0),
        // (iy, p1), (iy + 1, p1).
        const __m256i near0 = wA0;
        const __m256i far0 = Columns ? wB0 : wA1;
        const __m256i near1 = Columns ? wA1 : wB0;
        const __m256i far1 = wB1;
        const __m256i w1 = Mirrored ? far0 : near0;
        const __m256i w2 = Mirrored ? near0 : far0;
        const __m256i w3 = Mirrored ? far1 : near1;
        const __m256i w4 = Mirrored ? near1 : far1;

        const auto channel = [&](int c) {
            __m256i sum = _mm256_mullo_epi32(sample(selectors, a1, a2, c), w1);
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(sample(selectors, a1, a2, c + 3), w2));
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(sample(selectors, b1, b2, c), w3));
            return _mm256_add_epi32(sum, _mm256_mullo_epi32(sample(selectors, b1, b2, c + 3), w4));
        };
        // Every sum is below 2^24; its byte (bits 16..23) goes to the channel's place.
        const __m256i blue = _mm256_srli_epi32(channel(0), 16);
        const __m256i green = _mm256_and_si256(_mm256_srli_epi32(channel(1), 8), greenMask);
        const __m256i red = _mm256_and_si256(channel(2), redMask);
        const __m256i pixels = _mm256_or_si256(blue, _mm256_or_si256(green, red));

        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, squeeze), join);
        std::uint8_t *out = job.out + x * 3;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 16), _mm256_extracti128_si256(bytes, 1));
    }
    if (Columns)
        resizeColumnPortable(job, x);
    else
        resizeRowPortable(job, x);
}

} // namespace

void resizeRowAvx2(const ResizeRowJob &job)
{
    resizeAvx2<false, false>(job);
}

void resizeColumnAvx2(const ResizeRowJob &job)
{
    resizeAvx2<true, false>(job);
}

void resizeMirroredRowAvx2(const ResizeRowJob &job)
{
    resizeAvx2<false, true>(job);
}

void resizeMirroredColumnAvx2(const ResizeRowJob &job)
{
    resizeAvx2<true, true>(job);
}

} // namespace tolvan
