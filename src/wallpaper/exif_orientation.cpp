#include "wallpaper/exif_orientation.h"

#include <cstring>

namespace tolvan {

namespace {

constexpr std::uint8_t kExifSignature[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::size_t kEntryBytes = 12;

// The TIFF block after the signature, read in its own byte order.
class TiffReader {
public:
    TiffReader(const std::uint8_t *data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian)
    {
    }

    // True when `count` bytes from `offset` lie inside the block.
    bool holds(std::size_t offset, std::size_t count) const { return offset <= size_ && size_ - offset >= count; }

    std::uint16_t u16(std::size_t at) const
    {
        const unsigned a = data_[at], b = data_[at + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
    }

    std::uint32_t u32(std::size_t at) const
    {
        const std::uint32_t a = u16(at), b = u16(at + 2);
        return bigEndian_ ? a << 16 | b : b << 16 | a;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    bool bigEndian_;
};

int orientationOfEntry(const TiffReader &tiff, std::size_t entry)
{
    if (tiff.u32(entry + 4) != 1)
        return 1;
    std::uint32_t value = 0;
    const std::uint16_t type = tiff.u16(entry + 2);
    if (type == kTypeShort)
        value = tiff.u16(entry + 8); // a value of up to four bytes is held in the entry itself
    else if (type == kTypeLong)
        value = tiff.u32(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

} // namespace

bool isExifSegment(const std::uint8_t *app1, std::size_t size)
{
    return app1 && size >= sizeof kExifSignature && std::memcmp(app1, kExifSignature, sizeof kExifSignature) == 0;
}

int exifOrientation(const std::uint8_t *app1, std::size_t size)
{
    if (!isExifSegment(app1, size))
        return 1;
    const std::uint8_t *block = app1 + sizeof kExifSignature;
    const std::size_t blockSize = size - sizeof kExifSignature;
    if (blockSize < 8)
        return 1;
    bool bigEndian = false;
    if (block[0] == 'M' && block[1] == 'M')
        bigEndian = true;
    else if (block[0] != 'I' || block[1] != 'I')
        return 1;
    const TiffReader tiff(block, blockSize, bigEndian);
    if (tiff.u16(2) != 42)
        return 1;

    // IFD0 follows the eight-byte header; an offset into the header is damage.
    const std::size_t ifd = tiff.u32(4);
    if (ifd < 8 || !tiff.holds(ifd, 2))
        return 1;
    const std::size_t count = tiff.u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * kEntryBytes;
        if (!tiff.holds(entry, kEntryBytes))
            return 1; // the count claims more entries than the segment holds
        if (tiff.u16(entry) == kOrientationTag)
            return orientationOfEntry(tiff, entry);
    }
    return 1;
}

} // namespace tolvan
