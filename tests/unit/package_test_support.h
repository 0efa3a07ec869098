#pragma once

#include "packages/package_header.h"

#include <string>

// Package files as the maker lays them out: four header lines filling exactly the
// first 263 bytes, then the picture bytes.
namespace package_test {

// A picture payload that is no valid JPEG but has its markers and every byte value,
// so any change on the way through shows.
inline std::string pictureBytes(int seed, std::size_t size = 1200)
{
    std::string bytes = "\xFF\xD8\xFF\xE0";
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1u;
    while (bytes.size() + 2 < size) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    bytes += "\xFF\xD9";
    return bytes;
}

// Lines 1 to 3 end in "*" filler and CR LF; line 4 holds the id, "*" and filler up to
// offset 263 and runs on into the picture without a line end.
inline std::string header(const std::string &title, const std::string &source, const std::string &collection,
                          const std::string &id)
{
    std::string text = title + "*****\r\n" + source + "*****\r\n" + collection + "*****\r\n" + id + "*";
    text.resize(tolvan::PackagePictureOffset, '*');
    return text;
}

inline std::string package(const std::string &title, const std::string &source, const std::string &collection,
                           const std::string &id, const std::string &picture)
{
    return header(title, source, collection, id) + picture;
}

} // namespace package_test
