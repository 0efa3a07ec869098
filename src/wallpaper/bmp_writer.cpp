#include "wallpaper/bmp_codec.h"

#include "core/write_all.h"

#include "wallpaper/picture_failure.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

constexpr std::size_t kHeaderBytes = 14 + 40;

void put16(std::uint8_t *p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t *p, std::uint32_t value)
{
    put16(p, value);
    put16(p + 2, value >> 16);
}

std::size_t rowBytes(const Bitmap &bitmap)
{
    return (bitmap.stride() + 3) & ~std::size_t{3};
}

// Size of the whole file; refuses what the format cannot hold.
std::size_t fileSize(const Bitmap &bitmap, const std::string &path)
{
    const std::string subject = path.empty() ? std::string("De afbeelding") : "Het bestand \"" + path + "\"";
    if (bitmap.isEmpty())
        throw PictureError(subject + " kan niet worden geschreven: de afbeelding is leeg.");
    const std::size_t size = kHeaderBytes + rowBytes(bitmap) * static_cast<std::size_t>(bitmap.height());
    if (size > 0xFFFFFFFFu)
        throw PictureError(subject + " kan niet worden geschreven: de afbeelding is te groot voor een BMP-bestand.");
    return size;
}

void encodeInto(const Bitmap &bitmap, std::uint8_t *out, std::size_t size)
{
    const std::size_t stride = bitmap.stride();
    const std::size_t padded = rowBytes(bitmap);
    std::memset(out, 0, kHeaderBytes);
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<std::uint32_t>(size));
    put32(out + 10, kHeaderBytes);
    put32(out + 14, 40);
    put32(out + 18, static_cast<std::uint32_t>(bitmap.width()));
    put32(out + 22, static_cast<std::uint32_t>(bitmap.height())); // positive: bottom-up
    put16(out + 26, 1);
    put16(out + 28, 24);
    put32(out + 34, static_cast<std::uint32_t>(size - kHeaderBytes));
    put32(out + 38, 2835); // 72 dots per inch
    put32(out + 42, 2835);
    std::uint8_t *row = out + kHeaderBytes;
    for (int y = bitmap.height() - 1; y >= 0; --y, row += padded) {
        std::memcpy(row, bitmap.row(y), stride);
        std::memset(row + stride, 0, padded - stride);
    }
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string fileNameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<std::uint8_t> encodeBitmap(const Bitmap &bitmap)
{
    const std::size_t size = fileSize(bitmap, {});
    std::vector<std::uint8_t> bytes(size);
    encodeInto(bitmap, bytes.data(), size);
    return bytes;
}

void writeBitmapFile(const Bitmap &bitmap, const std::string &path)
{
    const std::size_t size = fileSize(bitmap, path);
    // Not value-initialised: every byte is written by encodeInto.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    encodeInto(bitmap, bytes.get(), size);

    const std::string folder = folderOf(path);
    std::string temporary = folder + "/." + fileNameOf(path) + ".XXXXXX";
    auto fail = [&](int error, int fd) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
        throw PictureError("Het bestand \"" + path + "\" kan niet worden geschreven: " + describeSystemError(error)
                           + ".");
    };

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno, -1);
    // Keep the mode of the file being replaced; a new file gets the usual rw-r--r--.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    int failure = writeAll(fd, std::string_view(reinterpret_cast<const char *>(bytes.get()), size));
    if (failure == 0 && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
        failure = errno;
    if (failure != 0)
        fail(failure, fd);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, -1);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, -1);
    }
    // Make the rename itself durable; the new file is complete whether or not this succeeds.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace tolvan
