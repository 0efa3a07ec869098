#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvan {

// An image package (".tvp") is a 263-byte text header of four lines followed by a
// complete JPEG file. The picture always starts at this offset; it is never derived
// from the header lines.
inline constexpr std::size_t PackagePictureOffset = 263;

// Line 4 (the image id) is read only as far as this many characters: it may run on
// into the picture data without a line end.
inline constexpr std::size_t PackageIdLineLength = 32;

// The four fields of a package header, bytes exactly as they stand in the file.
struct PackageHeader {
    std::string title;          // line 1
    std::string source;         // line 2
    std::string collectionName; // line 3
    std::string imageId;        // line 4
};

// The value of one header line: the text before the last "*" that directly follows
// a character other than "*". A line without such a "*" gives an empty value.
std::string headerFieldValue(std::string_view line);

// Reads the four header lines of a package. A line ends at LF or CR LF; line 4 is
// cut to its first 32 characters before the field rule is applied. Missing lines
// give empty fields.
PackageHeader parsePackageHeader(std::string_view packageBytes);

} // namespace tolvan
