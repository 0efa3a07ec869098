#include "wallpaper/picture_file_open.h"

#include "core/bounded_file.h"
#include "core/system_error_reason.h"
#include "texts/text_codec.h"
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
        throwUnreadablePicture(path, systemErrorReason(errno));
    const auto refuse = [&](Message reason) {
        ::close(fd);
        throwUnreadablePicture(path, std::move(reason));
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        refuse(systemErrorReason(errno));
    if (S_ISDIR(info.st_mode))
        refuse(systemErrorReason(EISDIR));
    if (!S_ISREG(info.st_mode))
        refuse(Message(Text::Bestanden_GeenGewoonBestand));
    // Before anything is allocated for the file: a sparse file of many gigabytes takes no room
    // on disk but would take it in memory.
    if (static_cast<std::uint64_t>(info.st_size) > FileCap::Picture) {
        ::close(fd);
        const Message size = Message::number(static_cast<long long>(info.st_size));
        throw PictureError(Message(Text::Afbeeldingen_BestandTeGroot, {Message::plain(displayText(path)), size}));
    }
    return {fd, static_cast<std::size_t>(info.st_size)};
}

} // namespace tolvan
