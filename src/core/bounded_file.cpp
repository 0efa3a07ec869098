#include "core/bounded_file.h"

#include "core/io_error.h"
#include "texts/text_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace tolvan {

namespace {

IoError refusal(const std::string &path, Message reason)
{
    return IoError(Message(Text::Bestanden_LezenMislukt, {Message::plain(displayText(path)), std::move(reason)}));
}

IoError tooLarge(const std::string &path, std::size_t maxBytes)
{
    return refusal(path, Message(Text::Bestanden_GroterDan, {Message::number(static_cast<long long>(maxBytes))}));
}

} // namespace

std::optional<RegularFile> RegularFile::open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw ioErrorFromErrno(FileAction::Read, path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw ioErrorFromErrno(FileAction::Read, path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw refusal(path, Message(Text::Bestanden_GeenGewoonBestand));
    }
    return RegularFile(path, fd, static_cast<std::size_t>(info.st_size));
}

RegularFile::RegularFile(std::string path, int fd, std::size_t size) : path_(std::move(path)), fd_(fd), size_(size) {}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), size_(other.size_)
{
}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

std::string RegularFile::readStart(std::size_t maxBytes) const
{
    // The size is only a hint: the file may grow or shrink while it is read. One byte
    // beyond it sees the end without growing the buffer, so a file that keeps its size
    // is read in one allocation (a large table is read at every start).
    std::string bytes(std::min(maxBytes, size_ > 0 ? size_ + 1 : std::size_t{4096}), '\0');
    std::size_t have = 0;
    while (have < maxBytes) {
        if (have == bytes.size())
            bytes.resize(std::min(maxBytes, bytes.size() * 2));
        const ssize_t got = ::pread(fd_, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw ioErrorFromErrno(FileAction::Read, path_, errno);
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

std::optional<std::string> readBoundedFile(const std::string &path, std::size_t maxBytes)
{
    const auto file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    if (file->size() > maxBytes)
        throw tooLarge(path, maxBytes);
    // One byte more than allowed tells a file that grew since it was opened.
    std::string bytes = file->readStart(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw tooLarge(path, maxBytes);
    return bytes;
}

} // namespace tolvan
