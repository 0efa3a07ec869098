#include "packages/package_file.h"

#include "core/atomic_file.h"
#include "core/io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Copies `length` bytes of `source` from `offset` to the end of `target`. The kernel
// copies where it can; otherwise the mapped bytes are written.
int copyRange(int source, std::size_t offset, std::string_view mapped, int target)
{
    auto from = static_cast<off64_t>(offset);
    std::size_t left = mapped.size() - offset;
    bool kernel = true;
    while (left > 0) {
        ssize_t done = -1;
        if (kernel) {
            done = ::copy_file_range(source, &from, target, nullptr, left, 0);
            if (done < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
            if (done == 0) // the file shrank under us
                return EIO;
        } else {
            done = ::write(target, mapped.data() + from, left);
            if (done > 0)
                from += done;
        }
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        left -= static_cast<std::size_t>(done);
    }
    return 0;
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
    if (size_ == 0)
        return;
    void *mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (mapped == MAP_FAILED) {
        const int error = errno;
        ::close(fd_);
        throw ioErrorFromErrno("Lezen", path, error);
    }
    data_ = static_cast<const char *>(mapped);
}

PackageFile::~PackageFile()
{
    if (data_)
        ::munmap(const_cast<char *>(data_), size_);
    ::close(fd_);
}

void PackageFile::copyTailTo(std::size_t offset, const std::string &path) const
{
    const std::string temporary = path + ".tmp";
    const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (target < 0)
        throw ioErrorFromErrno("Schrijven", temporary, errno);
    int error = offset < size_ ? copyRange(fd_, offset, bytes(), target) : 0;
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (::close(target) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw ioErrorFromErrno("Schrijven", temporary, error);
    }
    try {
        replaceWith(temporary, path);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace tolvan
