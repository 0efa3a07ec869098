/*
 * Hands a decoder a picture's bytes, either straight from memory or from an open file through one
 * 64 KiB buffer. head() fills the buffer without handing it out, so a format check can peek at the
 * start. next() then hands out and empties whatever the buffer holds, and reads once more only
 * when it is empty.
 */
#include "wallpaper/picture_byte_source.h"

#include "wallpaper/picture_failure.h"
#include "wallpaper/picture_file_open.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace tolvan {
namespace {

// A decoder reads this much of a file at a time.
constexpr std::size_t kPieceBytes = 64 * 1024;

} // namespace

PictureByteSource::PictureByteSource(const std::uint8_t *data, std::size_t size)
    : data_(data)
    , size_(size)
{
}

PictureByteSource::PictureByteSource(const std::string &path)
    : fd_(openPictureFile(path).fd)
    , buffer_(kPieceBytes)
{
}

PictureByteSource::~PictureByteSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PictureByteSource::readMore()
{
    while (buffered_ < buffer_.size()) {
        // One successful read is enough: a short read returns at once rather than filling the
        // buffer. EINTR retries; end of file or any other error stops.
        const ssize_t got = ::read(fd_, buffer_.data() + buffered_, buffer_.size() - buffered_);
        if (got > 0) {
            buffered_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0 || errno != EINTR)
            return false;
    }
    return false;
}

std::span<const std::uint8_t> PictureByteSource::head(std::size_t count)
{
    if (fd_ < 0)
        return {data_, std::min(count, size_)};
    count = std::min(count, buffer_.size());
    while (buffered_ < count && readMore()) {
    }
    return {buffer_.data(), std::min(count, buffered_)};
}

std::span<const std::uint8_t> PictureByteSource::next()
{
    if (fd_ < 0) {
        // From memory the whole rest goes out as one piece, so the following call returns an empty
        // span.
        const std::span<const std::uint8_t> rest(data_ + position_, size_ - position_);
        position_ = size_;
        return rest;
    }
    if (buffered_ == 0)
        readMore();
    const std::span<const std::uint8_t> piece(buffer_.data(), buffered_);
    buffered_ = 0;
    return piece;
}

} // namespace tolvan
