#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tolvan {

// A picture of 24-bit pixels: three bytes a pixel in the order blue, green, red.
// Rows are stored top-down without padding (stride = width * 3).
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { resize(width, height); }

    void resize(int width, int height)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 3; }

    std::uint8_t *row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t *row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    std::uint8_t *data() { return pixels_.data(); }
    const std::uint8_t *data() const { return pixels_.data(); }
    std::size_t byteSize() const { return pixels_.size(); }

    // Fills every pixel with one colour given as red, green, blue.
    // The first row pixel by pixel, the others copied from it: a large picture fills fast.
    void fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        if (isEmpty())
            return;
        std::uint8_t *first = pixels_.data();
        for (std::size_t i = 0; i < stride(); i += 3) {
            first[i] = blue;
            first[i + 1] = green;
            first[i + 2] = red;
        }
        for (int y = 1; y < height_; ++y)
            std::memcpy(row(y), first, stride());
    }

    bool operator==(const Bitmap &other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace tolvan
