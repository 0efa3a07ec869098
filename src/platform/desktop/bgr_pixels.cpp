/*
 * Loads an uncompressed 24-bit BMP into tightly packed BGR rows. The 54-byte file and info headers
 * are read whole and their little-endian fields are decoded from them. Any header the loader does
 * not support, any size out of range and any file too short for its pixel rows gives nothing; no
 * partial result is ever returned.
 */
#include "platform/desktop/bgr_pixels.h"

#include <array>
#include <fstream>

namespace tolvan {
namespace {

constexpr std::int64_t kMaxSide = 65535;
constexpr std::size_t kHeaderBytes = 14 + 40;

std::uint32_t readU32(const std::array<unsigned char, kHeaderBytes> &data, std::size_t at)
{
    std::uint32_t value = 0;
    // Little-endian: byte `at` is the lowest.
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    return value;
}

std::uint16_t readU16(const std::array<unsigned char, kHeaderBytes> &data, std::size_t at)
{
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

} // namespace

std::optional<BgrPixels> readBmp24(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff fileSize = in.tellg();
    std::array<unsigned char, kHeaderBytes> header{};
    in.seekg(0);
    if (fileSize < static_cast<std::streamoff>(kHeaderBytes)
        || !in.read(reinterpret_cast<char *>(header.data()), kHeaderBytes))
        return std::nullopt;

    if (header[0] != 'B' || header[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelOffset = readU32(header, 10);
    const std::uint32_t infoSize = readU32(header, 14);
    const auto width = static_cast<std::int32_t>(readU32(header, 18));
    const auto rawHeight = static_cast<std::int32_t>(readU32(header, 22));
    const std::uint16_t planes = readU16(header, 26);
    const std::uint16_t bitsPerPixel = readU16(header, 28);
    const std::uint32_t compression = readU32(header, 30);
    // Any info header of at least 40 bytes passes; the pixels are then located by pixelOffset
    // alone.
    if (infoSize < 40 || planes != 1 || bitsPerPixel != 24 || compression != 0)
        return std::nullopt;

    // A negative height marks top-down rows. It is negated in 64 bits, so even the lowest 32-bit
    // value cannot overflow.
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // File rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16, so
    // padding is 1.
    const std::size_t padding = ((rowBytes + 3) & ~std::size_t{3}) - rowBytes;
    const std::size_t rows = static_cast<std::size_t>(height);
    const auto available = static_cast<std::size_t>(fileSize);
    // Dividing the bytes available by the row stride avoids multiplying rows by stride, which
    // could overflow.
    if (pixelOffset > available || (available - pixelOffset) / (rowBytes + padding) < rows)
        return std::nullopt;

    BgrPixels pixels;
    pixels.width = width;
    pixels.height = static_cast<int>(height);
    pixels.bgr.resize(rowBytes * rows);
    in.seekg(pixelOffset);
    for (std::size_t fileRow = 0; fileRow < rows; ++fileRow) {
        // A bottom-up file stores its last row first, so file row 0 goes to y = rows - 1.
        const std::size_t y = topDown ? fileRow : rows - 1 - fileRow;
        if (!in.read(reinterpret_cast<char *>(pixels.bgr.data() + y * rowBytes),
                     static_cast<std::streamsize>(rowBytes)))
            return std::nullopt;
        in.ignore(static_cast<std::streamsize>(padding));
    }
    return pixels;
}

} // namespace tolvan
