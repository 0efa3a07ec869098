#include "core/atomic_file.h"

#include "core/io_error.h"
#include "core/write_all.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

void syncFolder(const std::string &path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

IoError ioErrorFromErrno(const std::string &action, const std::string &path, int error)
{
    return IoError(action + " van \"" + path + "\" is mislukt: " + std::strerror(error));
}

std::optional<std::string> readWholeFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw ioErrorFromErrno("Lezen", path, errno);
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size)); // one allocation for a large table
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw ioErrorFromErrno("Lezen", path, error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

void writeDurably(const std::string &temporaryPath, std::string_view bytes)
{
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw ioErrorFromErrno("Schrijven", temporaryPath, errno);
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryPath.c_str());
        throw ioErrorFromErrno("Schrijven", temporaryPath, error);
    }
}

void replaceWith(const std::string &temporaryPath, const std::string &path)
{
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw ioErrorFromErrno("Vervangen", path, errno);
    syncFolder(path);
}

void writeFileAtomically(const std::string &path, std::string_view bytes, const std::string &temporaryPath)
{
    const std::string temporary = temporaryPath.empty() ? path + ".tmp" : temporaryPath;
    writeDurably(temporary, bytes);
    try {
        replaceWith(temporary, path);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace tolvan
