/*
 * Replaces a file's content in one step by writing a temporary file, flushing it to disk, renaming
 * it over the target and flushing the folder. writeFileAtomically runs the write and then the
 * rename, and a failed write or rename removes the temporary file, so the target keeps its old
 * content.
 */
#include "core/atomic_file.h"

#include "core/io_error.h"
#include "core/write_all.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tolvan {

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    // The trailing slash is kept, so "a/b.ini" gives "a/"; a bare name gives ".", the current
    // folder.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

void syncFolder(const std::string &path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or flush the folder is ignored, because the rename has already taken place
    // by then.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void writeDurably(const std::string &temporaryPath, std::string_view bytes)
{
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw ioErrorFromErrno(FileAction::Write, temporaryPath, errno);
    int error = writeAll(fd, bytes);
    // Only the first error is kept: a failed write skips the flush, and an error from close is
    // used only when nothing failed before it.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryPath.c_str());
        throw ioErrorFromErrno(FileAction::Write, temporaryPath, error);
    }
}

void replaceWith(const std::string &temporaryPath, const std::string &path)
{
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw ioErrorFromErrno(FileAction::Replace, path, errno);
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
