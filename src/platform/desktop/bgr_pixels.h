#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// Pixels of three bytes (blue, green, red), rows top-down without padding.
struct BgrPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;
};

// Reads an uncompressed 24-bit Windows bitmap (bottom-up or top-down rows). Returns nothing for
// a missing, short, or differently formatted file.
std::optional<BgrPixels> readBmp24(const std::string &path);

} // namespace tolvan
