/*
 * Loads the whole file and checks its BMP signature, bit depth and compression. It then copies
 * each 4-byte-padded row into one tightly packed top-down buffer, flipping the rows when the file
 * stores them bottom-up. On any refusal it returns nothing and sets *problem, so problem must not
 * be null.
 */
#pragma once

// Reads a 24-bit Windows bitmap independently of the program's own reader.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr; // rows top-down, 3 bytes a pixel

    // Packs the blue-green-red bytes of pixel (x, y) as 0xRRGGBB: bytes 0x10, 0x20, 0x30 give
    // 0x302010. x and y must lie inside the picture.
    std::uint32_t rgb(int x, int y) const
    {
        const std::uint8_t *p =
            bgr.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
};

// The bitmap, or a description of why the file is not a complete uncompressed 24-bit bitmap.
inline std::optional<BmpPicture> readBmp(const std::string &path, std::string *problem)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Little-endian readers. They are used only after the size check below, and every field they
    // read lies before byte 54.
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(file[at] | (file[at + 1] << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
        *problem = "no bitmap header (" + std::to_string(file.size()) + " bytes)";
        return std::nullopt;
    }
    if (u16(28) != 24 || u32(30) != 0) {
        *problem = "not an uncompressed 24-bit bitmap";
        return std::nullopt;
    }
    BmpPicture picture;
    picture.width = static_cast<int>(u32(18));
    // A negative height marks a file whose rows run top to bottom.
    const auto signedHeight = static_cast<std::int32_t>(u32(22));
    const bool topDown = signedHeight < 0;
    picture.height = topDown ? -signedHeight : signedHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels in a 16-byte
    // stride.
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    const std::size_t offset = u32(10);
    // Extra bytes after the pixel data are accepted; only a shortfall is refused.
    if (picture.width <= 0 || file.size() < offset + stride * static_cast<std::size_t>(picture.height)) {
        *problem = "pixel data cut short";
        return std::nullopt;
    }
    picture.bgr.resize(rowBytes * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t fileRow = static_cast<std::size_t>(topDown ? y : picture.height - 1 - y);
        const auto source = file.begin() + static_cast<std::ptrdiff_t>(offset + fileRow * stride);
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  picture.bgr.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    }
    return picture;
}

} // namespace tolvan
