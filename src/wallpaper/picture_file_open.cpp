#include "wallpaper/picture_file_open.h"

#include "core/bounded_file.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_failure.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

OpenedPictureFile openPictureFile(const std::string &path)
{
    // Non-blocking so that a named pipe cannot keep us waiting; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throwUnreadablePicture(path, describeSystemError(errno));
    const auto refuse = [&](const std::string &reason) {
        ::close(fd);
        throwUnreadablePicture(path, reason);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        refuse(describeSystemError(errno));
    if (S_ISDIR(info.st_mode))
        refuse(describeSystemError(EISDIR));
    if (!S_ISREG(info.st_mode))
        refuse("het is geen gewoon bestand");
    // Before anything is allocated for the file: a sparse file of many gigabytes takes no room
    // on disk but would take it in memory.
    if (static_cast<std::uint64_t>(info.st_size) > FileCap::Picture) {
        ::close(fd);
        throw PictureError("Het bestand \"" + path + "\" is te groot (" + std::to_string(info.st_size) + " bytes).");
    }
    return {fd, static_cast<std::size_t>(info.st_size)};
}

} // namespace tolvan
