#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolvan {

// The bytes of a picture for a decoder, handed out in order: from memory, or from a picture file
// a piece at a time, so that a streamed decode never holds the whole file.
class PictureByteSource {
public:
    // The bytes in memory; they must outlive this object.
    PictureByteSource(const std::uint8_t *data, std::size_t size);
    // The picture file at `path` (a regular file of at most 2 GB), opened; throws PictureError.
    explicit PictureByteSource(const std::string &path);
    ~PictureByteSource();
    PictureByteSource(const PictureByteSource &) = delete;
    PictureByteSource &operator=(const PictureByteSource &) = delete;

    // The first `count` bytes (fewer when there are fewer), without handing them out.
    std::span<const std::uint8_t> head(std::size_t count);
    // The next piece of the bytes; empty at their end, and after a read error (the bytes then
    // end early, as in a truncated file).
    std::span<const std::uint8_t> next();

private:
    // Reads more of the file into the buffer, after the bytes already in it; false at its end.
    bool readMore();

    const std::uint8_t *data_ = nullptr; // the bytes in memory, or nothing
    std::size_t size_ = 0;
    std::size_t position_ = 0; // of the next byte to hand out from memory
    int fd_ = -1;              // the file, or -1
    std::vector<std::uint8_t> buffer_;
    std::size_t buffered_ = 0; // bytes in the buffer not handed out yet, from its start
};

} // namespace tolvan
