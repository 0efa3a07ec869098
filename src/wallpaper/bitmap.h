#pragma once

#include "wallpaper/fresh_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tolvan {

// Leaves new elements uninitialised on resize(n): a pixel buffer about to be written
// whole should not first be cleared (for a 4K canvas that is a needless pass over 24 MB).
// A large block is taken in huge pages and mapped at once (see fresh_memory.h).
template <typename T>
struct OverwriteAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = OverwriteAllocator<U>;
    };
    OverwriteAllocator() = default;
    template <typename U>
    OverwriteAllocator(const OverwriteAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t count)
    {
        if (count >= kLargeBlockBytes / sizeof(T))
            return static_cast<T *>(takeLargeBlock(count * sizeof(T)));
        return std::allocator<T>::allocate(count);
    }
    void deallocate(T *block, std::size_t count) noexcept
    {
        if (count >= kLargeBlockBytes / sizeof(T))
            giveBackLargeBlock(block);
        else
            std::allocator<T>::deallocate(block, count);
    }
    template <typename U>
    void construct(U *place) noexcept
    {
        ::new (static_cast<void *>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U *place, Args &&...args)
    {
        ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
    }
};

// A picture of 24-bit pixels: three bytes a pixel in the order blue, green, red.
// Rows are stored top-down without padding (stride = width * 3).
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { resize(width, height); }

    // A bitmap whose pixels are undefined until the caller writes every one of them.
    static Bitmap forOverwrite(int width, int height)
    {
        Bitmap bitmap;
        bitmap.resizeForOverwrite(width, height);
        return bitmap;
    }

    // Black pixels of the new size.
    void resize(int width, int height)
    {
        setSize(width, height);
        pixels_.assign(byteCount(), 0);
    }

    // The new size with undefined pixels; the memory already held is reused.
    void resizeForOverwrite(int width, int height)
    {
        setSize(width, height);
        pixels_.resize(byteCount());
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

    // Fills every pixel outside the rectangle [left, right) x [top, bottom) (inside the bitmap)
    // with one colour: what a caller writes whole is not filled first.
    void fillAround(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int left, int top, int right, int bottom)
    {
        if (isEmpty())
            return;
        std::vector<std::uint8_t> pattern(stride());
        for (std::size_t i = 0; i < pattern.size(); i += 3) {
            pattern[i] = blue;
            pattern[i + 1] = green;
            pattern[i + 2] = red;
        }
        const std::size_t leftBytes = static_cast<std::size_t>(left) * 3;
        const std::size_t rightBytes = static_cast<std::size_t>(width_ - right) * 3;
        for (int y = 0; y < height_; ++y) {
            if (y < top || y >= bottom) {
                std::memcpy(row(y), pattern.data(), stride());
            } else {
                std::memcpy(row(y), pattern.data(), leftBytes);
                std::memcpy(row(y) + static_cast<std::size_t>(right) * 3, pattern.data(), rightBytes);
            }
        }
    }

    bool operator==(const Bitmap &other) const = default;

private:
    void setSize(int width, int height)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
    }
    std::size_t byteCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t, OverwriteAllocator<std::uint8_t>> pixels_;
};

} // namespace tolvan
