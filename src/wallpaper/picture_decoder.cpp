/*
 * Reads a picture file whole into memory, then picks a decoder by the leading bytes rather than
 * the file name, trying JPEG, then PNG, then BMP. Every failure leaves as PictureError through the
 * throw helpers, with the path or the given name in the message.
 */
#include "wallpaper/picture_decoder.h"

#include "core/system_error_reason.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/picture_failure.h"
#include "wallpaper/picture_file_open.h"
#include "wallpaper/png_decoder.h"

#include <cerrno>
#include <memory>

#include <unistd.h>

namespace tolvan {

PictureFileBytes readPictureFile(const std::string &path)
{
    const OpenedPictureFile opened = openPictureFile(path);
    struct Closer {
        int fd;
        // Closes the descriptor on every way out, including the throw from throwUnreadablePicture
        // below.
        ~Closer() { ::close(fd); }
    } const fd{opened.fd};
    const std::size_t expected = opened.size;
    PictureFileBytes file;
    // At least one byte is allocated so data() points somewhere even for an empty file; size stays
    // 0 and decodePictureBytes refuses it as empty.
    file.bytes.resize(expected > 0 ? expected : 1);
    while (file.size < expected) {
        const ssize_t got = ::read(fd.fd, file.bytes.data() + file.size, expected - file.size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwUnreadablePicture(path, systemErrorReason(errno));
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
        throwInvalidPicture(name, Text::Afbeeldingen_BestandLeeg);
    if (looksLikeJpeg(data, size))
        return decodeJpeg(data, size, name);
    if (looksLikePng(data, size))
        return decodePng(data, size, background, name);
    if (looksLikeBmp(data, size))
        return decodeBmp(data, size, background, name);
    throwInvalidPicture(name, Text::Afbeeldingen_FormaatOnbekend);
}

Bitmap decodePictureFile(const std::string &path, Rgb background)
{
    const PictureFileBytes file = readPictureFile(path);
    return decodePictureBytes(file.data(), file.size, background, path);
}

} // namespace tolvan
