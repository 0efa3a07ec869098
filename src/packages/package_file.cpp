#include "packages/package_file.h"

#include "core/io_error.h"
#include "core/write_all.h"
#include "packages/package_header.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Copies the bytes of `source` from `offset` to its end (`size`) to the end of
// `target`, by the kernel where it can, else through a buffer.
int copyRange(int source, std::size_t offset, std::size_t size, int target)
{
    auto from = static_cast<off64_t>(offset);
    std::size_t left = size - offset;
    bool kernel = true;
    char buffer[65536];
    while (left > 0) {
        ssize_t done = -1;
        if (kernel) {
            done = ::copy_file_range(source, &from, target, nullptr, left, 0);
            if (done < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
        } else {
            done = ::pread(source, buffer, std::min(left, sizeof buffer), from);
            if (done > 0) {
                if (const int error = writeAll(target, std::string_view(buffer, static_cast<std::size_t>(done))))
                    return error;
            }
            if (done > 0)
                from += done;
        }
        if (done == 0) // the file shrank under us
            return EIO;
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        left -= static_cast<std::size_t>(done);
    }
    return 0;
}

// Whether `bytes` hold three line ends and 32 characters after the third.
bool holdsHeader(std::string_view bytes)
{
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line) {
        at = bytes.find('\n', at);
        if (at == std::string_view::npos)
            return false;
        ++at;
    }
    return bytes.size() - at >= PackageIdLineLength;
}

} // namespace

PackageFile::PackageFile(const std::string &path) : path_(path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw ioErrorFromErrno("Lezen", path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw ioErrorFromErrno("Lezen", path, error);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    // Header lines are short; a package whose lines run on is read further.
    std::size_t wanted = 4096;
    for (;;) {
        const std::size_t target = std::min(wanted, size_);
        while (header_.size() < target) {
            const std::size_t had = header_.size();
            header_.resize(target);
            const ssize_t count = ::pread(fd_, header_.data() + had, target - had, static_cast<off_t>(had));
            if (count <= 0) {
                const int error = count < 0 ? errno : EIO;
                if (error == EINTR) {
                    header_.resize(had);
                    continue;
                }
                ::close(fd_);
                throw ioErrorFromErrno("Lezen", path, error);
            }
            header_.resize(had + static_cast<std::size_t>(count));
        }
        if (target == size_ || holdsHeader(header_))
            break;
        wanted *= 2;
    }
}

PackageFile::~PackageFile()
{
    ::close(fd_);
}

void PackageFile::copyTailTo(std::size_t offset, const std::string &path) const
{
    const std::string temporary = path + ".tmp";
    const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (target < 0)
        throw ioErrorFromErrno("Schrijven", temporary, errno);
    int error = offset < size_ ? copyRange(fd_, offset, size_, target) : 0;
    if (::close(target) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw ioErrorFromErrno("Schrijven", temporary, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        throw ioErrorFromErrno("Vervangen", path, error);
    }
}

void flushFileSystemOf(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw ioErrorFromErrno("Wegschrijven", folder, errno);
    const int error = ::syncfs(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    if (error != 0)
        throw ioErrorFromErrno("Wegschrijven", folder, error);
}

} // namespace tolvan
