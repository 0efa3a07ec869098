#include "wallpaper/picture_decoder.h"

#include "wallpaper/bmp_codec.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/picture_failure.h"
#include "wallpaper/png_decoder.h"

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// No picture within the pixel budget needs a file this large.
constexpr std::int64_t kMaxFileBytes = std::int64_t{2} << 30;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

PictureFileBytes readPictureFile(const std::string &path)
{
    // Non-blocking so that a named pipe cannot keep us waiting; regular files ignore it.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        throwUnreadablePicture(path, describeSystemError(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throwUnreadablePicture(path, describeSystemError(errno));
    if (S_ISDIR(info.st_mode))
        throwUnreadablePicture(path, describeSystemError(EISDIR));
    if (!S_ISREG(info.st_mode))
        throwUnreadablePicture(path, "het is geen gewoon bestand");
    if (info.st_size > kMaxFileBytes)
        throw PictureError("Het bestand \"" + path + "\" is te groot (" + std::to_string(info.st_size)
                           + " bytes).");

    PictureFileBytes file;
    const auto expected = static_cast<std::size_t>(info.st_size);
    file.bytes.resize(expected > 0 ? expected : 1);
    while (file.size < expected) {
        const ssize_t got = ::read(fd.get(), file.bytes.data() + file.size, expected - file.size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwUnreadablePicture(path, describeSystemError(errno));
        }
        if (got == 0)
            break; // the file shrank; the decoder sees the bytes that are there
        file.size += static_cast<std::size_t>(got);
    }
    return file;
}

Bitmap decodePictureBytes(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name)
{
    if (size == 0)
        throwInvalidPicture(name, "het bestand is leeg");
    if (looksLikeJpeg(data, size))
        return decodeJpeg(data, size, name);
    if (looksLikePng(data, size))
        return decodePng(data, size, background, name);
    if (looksLikeBmp(data, size))
        return decodeBmp(data, size, background, name);
    throwInvalidPicture(name, "het formaat is onbekend (verwacht wordt JPEG, PNG of BMP)");
}

Bitmap decodePictureFile(const std::string &path, Rgb background)
{
    const PictureFileBytes file = readPictureFile(path);
    return decodePictureBytes(file.data(), file.size, background, path);
}

} // namespace tolvan
