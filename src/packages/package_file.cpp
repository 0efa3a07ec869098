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

// Opened without blocking and only as a regular file: the import folder is filled by others.
RegularFile openPackage(const std::string &path)
{
    auto file = RegularFile::open(path);
    if (!file)
        throw ioErrorFromErrno(FileAction::Read, path, ENOENT);
    return std::move(*file);
}

} // namespace

PackageFile::PackageFile(const std::string &path) : path_(path), file_(openPackage(path)), size_(file_.size())
{
    // Header lines are short; a package whose lines run on is read further, up to a cap.
    for (std::size_t wanted = 4096;; wanted *= 2) {
        const std::size_t request = std::min({wanted, size_, kMaximumHeaderRead});
        header_ = file_.readStart(request);
        // Also done when the file turns out shorter than it was (it shrank meanwhile).
        if (header_.size() < request || request == size_ || request == kMaximumHeaderRead || holdsHeader(header_))
            break;
    }
}

void PackageFile::copyTailTo(std::size_t offset, const std::string &path) const
{
    const std::string temporary = path + ".tmp";
    const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (target < 0)
        throw ioErrorFromErrno(FileAction::Write, temporary, errno);
    int error = offset < size_ ? copyRange(file_.descriptor(), offset, size_, target) : 0;
    if (::close(target) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw ioErrorFromErrno(FileAction::Write, temporary, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        throw ioErrorFromErrno(FileAction::Replace, path, error);
    }
}

void flushFileSystemOf(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw ioErrorFromErrno(FileAction::Flush, folder, errno);
    const int error = ::syncfs(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    if (error != 0)
        throw ioErrorFromErrno(FileAction::Flush, folder, error);
}

} // namespace tolvan
