#pragma once

#include <string>

namespace tolvan {

// A package: the four header lines, filled with "*" up to the picture at byte 263.
inline std::string packageBytes(const std::string &title, const std::string &collection, const std::string &id,
                                const std::string &jpeg)
{
    std::string bytes = title + "*****\r\nVorne*****\r\n" + collection + "*****\r\n" + id + "*";
    bytes.resize(263, '*');
    return bytes + jpeg;
}

} // namespace tolvan
