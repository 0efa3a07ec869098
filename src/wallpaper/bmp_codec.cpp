/*
 * Decodes the bytes of a Windows bitmap into a Bitmap of three bytes a pixel in blue, green, red
 * order, and throws through throwInvalidPicture on truncated or unsupported input. decodeBmp wraps
 * the caller's buffer in a BmpReader, whose decode first runs readHeader to fill a Header with
 * size, row order, format, and a palette or channel masks. For uncompressed data, readHeader also
 * checks that every row lies inside the buffer before the Bitmap is allocated. decode then copies
 * rows with readUncompressed, or fills the Bitmap with the background and replays the RLE stream
 * with readRle. The reader holds the name by reference, so the name must outlive it.
 */
#include "wallpaper/bmp_codec.h"

#include "wallpaper/picture_failure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tolvan {

namespace {

// Values of the info header's compression field; kAlphaBitFields is decoded like kBitFields, and
// its alpha mask is never read.
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// Little-endian reads; the caller must have checked that the bytes exist.
std::uint16_t u16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t u32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reinterprets the field as signed, so a top-down height such as 0xFFFFFFF6 comes out as -10.
std::int32_t s32(const std::uint8_t *p)
{
    return static_cast<std::int32_t>(u32(p));
}

// One colour channel of a BI_BITFIELDS pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    // Extracts the masked field and scales it to 0..255 with rounding: for mask 0x03E0 (shift 5,
    // max 31), a field of 16 gives (4080 + 15) / 31 = 132.
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        // A zero mask leaves the default Channel, so that colour reads as 0.
        if (max == 0)
            return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

// Filled by readHeader; after it, height is never negative and topDown records the sign it had.
struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::size_t pixelOffset = 0;
    std::size_t pixelBytes = 0; // declared size of the pixel data, 0 if not given
    // Number of valid palette entries; colour() rejects any index at or above it.
    int paletteSize = 0;
    std::array<std::uint8_t, 256 * 3> palette{}; // blue, green, red
    std::array<Channel, 3> channels{};           // red, green, blue
};

// Decoding state shared by the pixel readers.
class BmpReader {
public:
    // Only the pointer and size are kept; the buffer must stay alive while decoding.
    BmpReader(const std::uint8_t *data, std::size_t size, const std::string &name) :
        data_(data), size_(size), name_(name)
    {
    }

    Bitmap decode(Rgb background);

private:
    [[noreturn]] void truncated() const { throwInvalidPicture(name_, Text::Afbeeldingen_BmpOnvolledig); }
    [[noreturn]] void invalid(Message detail) const { throwInvalidPicture(name_, std::move(detail)); }
    // Written as two comparisons so that offset + count cannot overflow.
    void need(std::size_t offset, std::size_t count) const
    {
        if (offset > size_ || count > size_ - offset)
            truncated();
    }

    void readHeader();
    void readPalette(std::size_t offset, std::size_t count, std::size_t entrySize);
    void readMasks();
    Channel channel(std::uint32_t mask) const;
    // Bottom-up files store the lowest picture row first: with height 10, file row 0 becomes row
    // 9.
    int targetRow(std::int64_t fileRow) const
    {
        return static_cast<int>(header_.topDown ? fileRow : header_.height - 1 - fileRow);
    }
    // A corrupt index throws rather than reading the zero-filled unused palette entries.
    const std::uint8_t *colour(unsigned index) const
    {
        if (index >= static_cast<unsigned>(header_.paletteSize))
            invalid(Text::Afbeeldingen_BmpKleurindex);
        return header_.palette.data() + index * 3;
    }
    void readUncompressed(Bitmap &out) const;
    void readRle(Bitmap &out) const;

    const std::uint8_t *data_;
    std::size_t size_;
    const std::string &name_;
    Header header_;
};

void BmpReader::readHeader()
{
    // Covers the 14-byte file header plus the header-size field that selects the layout.
    need(0, 18);
    header_.pixelOffset = u32(data_ + 10);
    const std::uint32_t headerSize = u32(data_ + 14);
    std::size_t paletteEntry = 4;
    std::uint32_t coloursUsed = 0;
    // The 12-byte core header has 16-bit unsigned sizes and no compression field, so compression
    // stays kRgb and palette entries are 3 bytes.
    if (headerSize == 12) {
        need(14, 12);
        header_.width = u16(data_ + 18);
        header_.height = u16(data_ + 20);
        header_.bitsPerPixel = u16(data_ + 24);
        paletteEntry = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108
               || headerSize == 124) {
        need(14, headerSize);
        header_.width = s32(data_ + 18);
        header_.height = s32(data_ + 22);
        header_.bitsPerPixel = u16(data_ + 28);
        header_.compression = u32(data_ + 30);
        header_.pixelBytes = u32(data_ + 34);
        coloursUsed = u32(data_ + 46);
        // The 64-byte OS/2 header numbers its Huffman and RLE24 compressions 3 and 4.
        if (headerSize == 64 && header_.compression >= 3)
            invalid(Text::Afbeeldingen_BmpCompressie);
    } else {
        invalid(Message(Text::Afbeeldingen_BmpKopGrootte, {Message::number(headerSize)}));
    }
    // A negative height marks rows stored top to bottom; the int64 field holds the negation even
    // for the most negative 32-bit value.
    if (header_.height < 0) {
        header_.topDown = true;
        header_.height = -header_.height;
    }
    if (header_.width < 0)
        invalid(Text::Afbeeldingen_BreedteNegatief);
    checkPictureSize(name_, header_.width, header_.height);

    const int bpp = header_.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        invalid(Message(Text::Afbeeldingen_BmpBitsPerBeeldpunt, {Message::number(bpp)}));
    const std::uint32_t c = header_.compression;
    // RLE8 needs 8 bits, RLE4 needs 4, and bit fields need 16 or 32; for example, RLE8 with 4 bits
    // is refused.
    const bool valid = c == kRgb || (c == kRle8 && bpp == 8) || (c == kRle4 && bpp == 4)
                       || ((c == kBitFields || c == kAlphaBitFields) && (bpp == 16 || bpp == 32));
    if (!valid)
        invalid(Text::Afbeeldingen_BmpCompressie);

    // The palette follows the header directly; a colours-used count of 0 or above 2^bpp means the
    // full table, so 4 bits with 300 colours reads 16 entries.
    if (bpp <= 8) {
        const std::size_t full = std::size_t{1} << bpp;
        const std::size_t count = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
        readPalette(14 + headerSize, count, paletteEntry);
    } else if (c == kBitFields || c == kAlphaBitFields) {
        readMasks();
    } else if (bpp == 16) {
        // 16-bit data without masks uses 5 bits each for red, green and blue; 32-bit RGB needs no
        // channels because its bytes are copied directly.
        header_.channels = {channel(0x7C00), channel(0x03E0), channel(0x001F)};
    }
    // readRle relies on this check: size_ - pixelOffset cannot wrap.
    if (header_.pixelOffset > size_)
        truncated();
    if (c != kRle4 && c != kRle8) {
        // All rows must be there before the picture is allocated; the padding of the last
        // row may be missing.
        const auto bits = static_cast<std::size_t>(header_.width) * static_cast<std::size_t>(bpp);
        // Every row but the last is a full stride: 3 pixels at 24 bits give a stride of 12 and a
        // last row of 9 bytes, so height 2 needs 21 bytes.
        need(header_.pixelOffset, (bits + 31) / 32 * 4 * static_cast<std::size_t>(header_.height - 1) + (bits + 7) / 8);
    }
}

void BmpReader::readPalette(std::size_t offset, std::size_t count, std::size_t entrySize)
{
    // At most 256 entries, since bpp is at most 8 here.
    need(offset, count * entrySize);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(header_.palette.data() + i * 3, data_ + offset + i * entrySize, 3);
    header_.paletteSize = static_cast<int>(count);
}

// The masks follow a 40-byte header and lie at the same place inside the larger headers.
void BmpReader::readMasks()
{
    need(54, 12);
    // Red, green and blue masks, in that order.
    header_.channels = {channel(u32(data_ + 54)), channel(u32(data_ + 58)), channel(u32(data_ + 62))};
}

Channel BmpReader::channel(std::uint32_t mask) const
{
    Channel result;
    if (mask == 0)
        return result;
    result.mask = mask;
    // The shift moves the lowest mask bit to bit 0; max is the largest field value, kept in 64
    // bits so a full 32-bit mask still fits.
    result.shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    result.max = (std::uint64_t{1} << bits) - 1;
    // The mask bits must be contiguous: 0x03E0 gives 31 and passes, while 0x0505 shifts to 1285
    // against a max of 15 and is refused.
    if ((static_cast<std::uint64_t>(mask) >> result.shift) != result.max)
        invalid(Text::Afbeeldingen_BmpKleurmaskers);
    return result;
}

void BmpReader::readUncompressed(Bitmap &out) const
{
    const int bpp = header_.bitsPerPixel;
    const auto width = static_cast<std::size_t>(header_.width);
    // Rows are padded to a multiple of 4 bytes.
    const std::size_t stride = (width * static_cast<std::size_t>(bpp) + 31) / 32 * 4;

    const auto [red, green, blue] = header_.channels;
    for (std::int64_t fileRow = 0; fileRow < header_.height; ++fileRow) {
        // readHeader's need() already covered every byte these rows read.
        const std::uint8_t *src = data_ + header_.pixelOffset + static_cast<std::size_t>(fileRow) * stride;
        std::uint8_t *dst = out.row(targetRow(fileRow));
        if (bpp == 24) {
            // 24-bit rows are already in the Bitmap's byte order.
            std::memcpy(dst, src, width * 3);
        } else if (bpp == 32 && header_.compression == kRgb) {
            // Keeps blue, green and red and skips the fourth byte.
            for (std::size_t x = 0; x < width; ++x, src += 4, dst += 3)
                std::memcpy(dst, src, 3);
        } else if (bpp == 32 || bpp == 16) {
            for (std::size_t x = 0; x < width; ++x, dst += 3) {
                const std::uint32_t pixel = bpp == 32 ? u32(src + x * 4) : u16(src + x * 2);
                dst[0] = blue(pixel);
                dst[1] = green(pixel);
                dst[2] = red(pixel);
            }
        } else {
            // Pixels are packed from the high bits down: with 4 bits, x = 2 takes the high nibble
            // of byte 1 (shift 4) and x = 3 takes the low nibble (shift 0).
            const unsigned perByte = 8u / static_cast<unsigned>(bpp);
            const unsigned mask = (1u << bpp) - 1;
            for (std::size_t x = 0; x < width; ++x, dst += 3) {
                const unsigned shift = (perByte - 1 - static_cast<unsigned>(x % perByte)) * static_cast<unsigned>(bpp);
                std::memcpy(dst, colour((src[x / perByte] >> shift) & mask), 3);
            }
        }
    }
}

// RLE8 and RLE4: runs, absolute stretches and the escapes 0 (end of line), 1 (end of
// bitmap) and 2 (delta). Every step reads at least two bytes and writes at most 255
// pixels, so any input ends quickly.
void BmpReader::readRle(Bitmap &out) const
{
    const bool four = header_.compression == kRle4;
    std::size_t end = size_;
    // A declared size that would run past the buffer is ignored in favour of the buffer's end.
    if (header_.pixelBytes != 0 && header_.pixelBytes <= size_ - header_.pixelOffset)
        end = header_.pixelOffset + header_.pixelBytes;
    std::size_t pos = header_.pixelOffset;
    std::int64_t x = 0;
    std::int64_t y = 0;
    const std::int64_t width = header_.width;
    const std::int64_t height = header_.height;

    // Pixels past the width are dropped but still advance x; the loop condition keeps y below
    // height whenever this runs.
    auto put = [&](unsigned index) {
        const std::uint8_t *c = colour(index);
        if (x < width)
            std::memcpy(out.row(targetRow(y)) + x * 3, c, 3);
        ++x;
    };

    // Reaching the last row, or a delta past it, ends decoding; skipped pixels keep the
    // background.
    while (y < height) {
        if (end - pos < 2)
            truncated();
        const unsigned count = data_[pos];
        const unsigned value = data_[pos + 1];
        pos += 2;
        // An encoded run repeats one index; RLE4 alternates the high and low nibble, so count 5
        // with 0x12 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (end - pos < 2)
                truncated();
            // x is clamped to the width, so pixels after a far right delta are dropped; a large y
            // ends the loop.
            x = std::min<std::int64_t>(x + data_[pos], width);
            y += data_[pos + 1];
            pos += 2;
        } else {
            // Absolute mode stores value indices in value bytes for RLE8, or half that rounded up
            // for RLE4, padded to an even length: RLE4 with 5 pixels reads 3 bytes and skips 4.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (end - pos < bytes)
                truncated();
            for (unsigned i = 0; i < value; ++i)
                put(four ? (i % 2 == 0 ? data_[pos + i / 2] >> 4 : data_[pos + i / 2] & 0x0F) : data_[pos + i]);
            // The padding byte may be missing at the end of the data.
            pos += std::min(padded, end - pos);
        }
    }
}

Bitmap BmpReader::decode(Rgb background)
{
    readHeader();
    // For uncompressed data, readHeader has already checked that all rows exist.
    Bitmap out(static_cast<int>(header_.width), static_cast<int>(header_.height));
    if (header_.compression == kRle4 || header_.compression == kRle8) {
        // RLE can skip pixels, so the background fills them first; uncompressed decoding writes
        // every pixel.
        out.fill(background.red, background.green, background.blue);
        readRle(out);
    } else {
        readUncompressed(out);
    }
    return out;
}

} // namespace

bool looksLikeBmp(const std::uint8_t *data, std::size_t size)
{
    // Checks only the signature; decodeBmp validates the rest.
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

Bitmap decodeBmp(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name)
{
    return BmpReader(data, size, name).decode(background);
}

} // namespace tolvan
