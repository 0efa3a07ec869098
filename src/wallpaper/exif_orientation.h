#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvan {

// True when an APP1 segment's data starts with "Exif\0\0" (and not, say, XMP).
bool isExifSegment(const std::uint8_t *app1, std::size_t size);

// The orientation tag (0x0112) of IFD0 in the data of a JPEG APP1 segment that starts with
// "Exif\0\0", in either byte order: 1 to 8 as cameras write it. A segment that is not Exif,
// is cut short or damaged, carries no orientation or a value outside 1 to 8 gives 1.
// Every offset is checked against `size`; only IFD0 is read, so no chain of IFDs can loop.
int exifOrientation(const std::uint8_t *app1, std::size_t size);

} // namespace tolvan
