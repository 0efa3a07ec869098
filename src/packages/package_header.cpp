/*
 * Splits the leading bytes of a package into its four header lines and reduces each to its field
 * value. nextLine advances one shared position, so each call starts where the previous line ended.
 */
#include "packages/package_header.h"

namespace tolvan {

namespace {

// One line from `position` on, without its line end; moves `position` past it.
std::string_view nextLine(std::string_view bytes, std::size_t &position)
{
    // Past the end, as with a header of fewer than four lines, the line is empty and position
    // stays at the end.
    if (position >= bytes.size())
        return {};
    const std::size_t end = bytes.find('\n', position);
    std::string_view line = bytes.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
    if (end == std::string_view::npos) {
        position = bytes.size();
    } else {
        position = end + 1;
        // CR is dropped only before an LF; an unterminated last line keeps it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string headerFieldValue(std::string_view line)
{
    // Scans from the end down to index 1, so a "*" at index 0 never counts. For "Sunset**", index
    // 7 is skipped because a "*" precedes it, and index 6 gives "Sunset".
    for (std::size_t i = line.size(); i-- > 1;) {
        if (line[i] == '*' && line[i - 1] != '*')
            return std::string(line.substr(0, i));
    }
    return {};
}

PackageHeader parsePackageHeader(std::string_view packageBytes)
{
    std::size_t position = 0;
    PackageHeader header;
    header.title = headerFieldValue(nextLine(packageBytes, position));
    header.source = headerFieldValue(nextLine(packageBytes, position));
    header.collectionName = headerFieldValue(nextLine(packageBytes, position));
    header.imageId = headerFieldValue(nextLine(packageBytes, position).substr(0, PackageIdLineLength));
    return header;
}

} // namespace tolvan
