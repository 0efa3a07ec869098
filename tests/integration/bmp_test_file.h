/*
 * TestPicture makes a deterministic pixel pattern and saves it as a 54-byte header followed by
 * padded rows, bottom row first, so readers can be checked against known pixels.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A test picture of blue-green-red pixels, rows top-down, written as a 24-bit bottom-up
// Windows bitmap the way the program's own writer lays it out.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;

    // A pattern in which neighbouring pixels differ in every channel; seed varies it.
    static TestPicture pattern(int width, int height, int seed)
    {
        TestPicture picture{width, height, {}};
        picture.bgr.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Each channel wraps modulo 256. With seed 0, pixel (0, 0) is 0, 0, 0 and pixel
                // (1, 0) is 5, 1, 7 in blue-green-red order.
                picture.bgr.push_back(static_cast<std::uint8_t>((x + 2 * y) * 5 + seed));
                picture.bgr.push_back(static_cast<std::uint8_t>((y * 3) ^ x ^ seed));
                picture.bgr.push_back(static_cast<std::uint8_t>(x * 7 + y + 3 * seed));
            }
        }
        return picture;
    }

    const std::uint8_t *pixel(int x, int y) const
    {
        return bgr.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }

    bool writeBmp(const std::string &path) const
    {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        // Each row is rounded up to 4 bytes: width 3 gives 9 pixel bytes and 3 padding bytes,
        // which stay zero from the vector's initial fill.
        const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
        const std::size_t imageSize = stride * static_cast<std::size_t>(height);
        std::vector<std::uint8_t> file(54 + imageSize, 0);
        const auto put32 = [&](std::size_t at, std::uint32_t value) {
            for (std::size_t i = 0; i < 4; ++i)
                file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, static_cast<std::uint32_t>(file.size()));
        put32(10, 54);
        // The info header is 40 bytes. The positive height below means rows are stored bottom-up,
        // and the compression field at byte 30 stays 0, uncompressed.
        put32(14, 40);
        put32(18, static_cast<std::uint32_t>(width));
        put32(22, static_cast<std::uint32_t>(height));
        file[26] = 1;
        file[28] = 24;
        put32(34, static_cast<std::uint32_t>(imageSize));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *source = bgr.data() + static_cast<std::size_t>(y) * rowBytes;
            // Picture row y goes to file row height - 1 - y, so the top row is written last.
            std::copy(source, source + rowBytes, file.begin() + 54 + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride));
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
        // Returns false when the file could not be opened or written.
        return static_cast<bool>(out);
    }
};
