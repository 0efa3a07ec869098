#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvan {

// How a true-colour X server stores one pixel of a ZPixmap image: bits a pixel and the
// channel masks of the visual. Pixels are packed least significant byte first.
struct X11PixelLayout {
    int bitsPerPixel = 32;
    std::uint32_t redMask = 0xff0000;
    std::uint32_t greenMask = 0x00ff00;
    std::uint32_t blueMask = 0x0000ff;

    // Whether packPixels can produce this layout (8, 16, 24 or 32 bits, non-empty masks).
    bool isSupported() const;
    std::size_t bytesPerPixel() const { return static_cast<std::size_t>(bitsPerPixel) / 8; }
};

// Converts count pixels of blue-green-red bytes into the layout, writing
// count * bytesPerPixel() bytes to out. Channels narrower than 8 bits keep their top bits;
// wider channels repeat the 8-bit value's bits.
void packPixels(const std::uint8_t *bgr, std::size_t count, const X11PixelLayout &layout,
                std::uint8_t *out);

} // namespace tolvan
