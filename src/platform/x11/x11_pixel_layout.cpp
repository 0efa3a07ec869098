/*
 * Converts blue-green-red byte pixels into the pixel format of an X11 true-colour visual, and
 * checks which formats it can produce. The 32-bit format with red, green and blue masks 0xff0000,
 * 0x00ff00 and 0x0000ff takes a straight byte copy with a zero fourth byte. On x86 that copy uses
 * an SSSE3 shuffle when the processor has it. Every other format goes pixel by pixel through
 * Channel, which scales each 8-bit value to its mask's width and position, and is written out
 * least significant byte first.
 */
#include "platform/x11/x11_pixel_layout.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <bit>

namespace tolvan {
namespace {

struct Channel {
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t mask)
        : shift(mask ? std::countr_zero(mask) : 0)
        , bits(mask ? std::popcount(mask) : 0)
    {
    }

    std::uint32_t place(std::uint8_t value) const
    {
        std::uint32_t scaled = 0;
        if (bits <= 8) {
            // Narrow channels keep the top bits: a 5-bit channel turns 0xff into 0x1f and 0x80
            // into 0x10.
            scaled = static_cast<std::uint32_t>(value) >> (8 - bits);
        } else {
            // Repeat the bits so that 0xff becomes all ones.
            std::uint32_t v = value;
            int filled = 8;
            scaled = v;
            while (filled < bits) {
                const int take = bits - filled < 8 ? bits - filled : 8;
                // For a 10-bit channel, 0xff gives (0xff << 2) | (0xff >> 6) = 0x3ff.
                scaled = (scaled << take) | (v >> (8 - take));
                filled += take;
            }
        }
        return scaled << shift;
    }
};

bool isContiguous(std::uint32_t mask)
{
    if (mask == 0)
        return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // A single run of ones, shifted down to bit 0, shares no bits with itself plus one: 0x3f0
    // becomes 0x3f, and 0x3f & 0x40 is 0.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

bool X11PixelLayout::isSupported() const
{
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    if (!isContiguous(redMask) || !isContiguous(greenMask) || !isContiguous(blueMask))
        return false;
    if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask))
        return false;
    const std::uint64_t all = std::uint64_t{redMask} | greenMask | blueMask;
    // The masks must fit in the pixel's bits; 32-bit pixels skip the test because any 32-bit mask
    // fits.
    return bitsPerPixel == 32 || all < (std::uint64_t{1} << bitsPerPixel);
}

namespace {

void packBgrxPortable(const std::uint8_t *bgr, std::size_t count, std::uint8_t *out)
{
    for (std::size_t i = 0; i < count; ++i, bgr += 3, out += 4) {
        out[0] = bgr[0];
        out[1] = bgr[1];
        out[2] = bgr[2];
        out[3] = 0;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a step: one 16-byte load (12 bytes used), one byte shuffle that also clears
// the fourth byte of each pixel, one 16-byte store.
__attribute__((target("ssse3"))) void packBgrxSsse3(const std::uint8_t *bgr, std::size_t count, std::uint8_t *out)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::size_t i = 0;
    // The load reads 16 bytes: stop while six pixels (18 bytes) remain.
    for (; i + 6 <= count; i += 4, bgr += 12, out += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr)), spread));
    // The last two to five pixels, or all of them when there are fewer than six, go through the
    // byte loop.
    packBgrxPortable(bgr, count - i, out);
}
#endif

// Blue-green-red into blue-green-red-zero, the usual 24-bit-depth layout.
void packBgrx(const std::uint8_t *bgr, std::size_t count, std::uint8_t *out)
{
#if defined(__x86_64__) || defined(__i386__)
    // Checked once per process; the function-local static keeps the answer.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        packBgrxSsse3(bgr, count, out);
        return;
    }
#endif
    packBgrxPortable(bgr, count, out);
}

} // namespace

void packPixels(const std::uint8_t *bgr, std::size_t count, const X11PixelLayout &layout,
                std::uint8_t *out)
{
    if (layout.bitsPerPixel == 32 && layout.redMask == 0xff0000 && layout.greenMask == 0x00ff00
        && layout.blueMask == 0x0000ff) {
        packBgrx(bgr, count, out);
        return;
    }

    const Channel red(layout.redMask);
    const Channel green(layout.greenMask);
    const Channel blue(layout.blueMask);
    const std::size_t bytes = layout.bytesPerPixel();
    for (std::size_t i = 0; i < count; ++i, bgr += 3) {
        const std::uint32_t pixel = blue.place(bgr[0]) | green.place(bgr[1]) | red.place(bgr[2]);
        // Low byte first: the 16-bit pixel 0xf800 is written as 0x00, then 0xf8.
        for (std::size_t b = 0; b < bytes; ++b)
            *out++ = static_cast<std::uint8_t>(pixel >> (8 * b));
    }
}

} // namespace tolvan
