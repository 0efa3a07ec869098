#include "wallpaper/bmp_codec.h"

#include "core/system_error_reason.h"
#include "core/write_all.h"

#include "wallpaper/picture_failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include <cstdio>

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
    const auto refuse = [&](Text reason) {
        const Message subject = path.empty() ? Message(Text::Afbeeldingen_DeAfbeelding) : pictureSubject(path);
        throw PictureError(Message(Text::Afbeeldingen_NietTeSchrijven, {subject, Message(reason)}));
    };
    if (bitmap.isEmpty())
        refuse(Text::Afbeeldingen_AfbeeldingLeeg);
    const std::size_t size = kHeaderBytes + rowBytes(bitmap) * static_cast<std::size_t>(bitmap.height());
    if (size > 0xFFFFFFFFu)
        refuse(Text::Afbeeldingen_TeGrootVoorBmp);
    return size;
}

void encodeHeader(const Bitmap &bitmap, std::uint8_t *out, std::size_t size)
{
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
}

// Rows `bottom` down to `top` (exclusive) in file order, each padded to four bytes.
void encodeRows(const Bitmap &bitmap, int bottom, int top, std::uint8_t *out)
{
    const std::size_t stride = bitmap.stride();
    const std::size_t padded = rowBytes(bitmap);
    for (int y = bottom; y > top; --y, out += padded) {
        std::memcpy(out, bitmap.row(y), stride);
        std::memset(out + stride, 0, padded - stride);
    }
}

// Rows per write: about 1 MB, so that the file is written without a copy of the whole picture.
int rowsPerChunk(const Bitmap &bitmap)
{
    return static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 20) / rowBytes(bitmap)));
}

// Writes the encoded bitmap to `fd`; returns 0 or the errno of the failed write.
int writeEncoded(int fd, const Bitmap &bitmap, std::size_t size)
{
    std::uint8_t header[kHeaderBytes];
    encodeHeader(bitmap, header, size);
    if (const int failure = writeAll(fd, std::string_view(reinterpret_cast<const char *>(header), kHeaderBytes)))
        return failure;
    const int chunkRows = rowsPerChunk(bitmap);
    const std::size_t padded = rowBytes(bitmap);
    // Not value-initialised: every byte is written by encodeRows.
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[padded * static_cast<std::size_t>(chunkRows)]);
    for (int bottom = bitmap.height() - 1; bottom >= 0; bottom -= chunkRows) {
        const int top = std::max(bottom - chunkRows, -1);
        encodeRows(bitmap, bottom, top, chunk.get());
        const std::size_t bytes = padded * static_cast<std::size_t>(bottom - top);
        if (const int failure = writeAll(fd, std::string_view(reinterpret_cast<const char *>(chunk.get()), bytes)))
            return failure;
    }
    return 0;
}

void syncFolder(const std::string &folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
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

// Where the file that a later-flushed write replaced waits until flushBitmapFile() removes it.
std::string replacedFileOf(const std::string &path)
{
    return folderOf(path) + "/." + fileNameOf(path) + ".old";
}

// Waits until the file's content is on disk; 0 or the errno of the failure.
int syncFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int failure = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return failure;
}

// Puts the temporary file in place of `path`. A file written for a later flush is not on disk
// yet, so the one it replaces stays as ".<name>.old" until flushBitmapFile() has the new one on
// disk: a crash before then may cut the new file short, but never loses the old one. Removing it
// then also keeps the freeing of its blocks, which takes as long as writing a large new file,
// out of the caller's way.
int putInPlace(const std::string &temporary, const std::string &path, bool keepReplaced)
{
    if (!keepReplaced)
        return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    const std::string replaced = replacedFileOf(path);
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        // The temporary name holds the old file now.
        if (::rename(temporary.c_str(), replaced.c_str()) != 0) {
            // It cannot be kept aside: the new file goes to disk before the old one goes.
            syncFile(path);
            ::unlink(temporary.c_str());
        }
        return 0;
    }
    // A file system that cannot swap: a second name keeps the old file; where it cannot have
    // one either, the new file goes to disk before it replaces the old one.
    ::unlink(replaced.c_str());
    if (::link(path.c_str(), replaced.c_str()) != 0) {
        if (const int failure = syncFile(temporary))
            return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(replaced.c_str());
        return failure;
    }
    return 0;
}

} // namespace

std::vector<std::uint8_t> encodeBitmap(const Bitmap &bitmap)
{
    const std::size_t size = fileSize(bitmap, {});
    std::vector<std::uint8_t> bytes(size);
    encodeHeader(bitmap, bytes.data(), size);
    encodeRows(bitmap, bitmap.height() - 1, -1, bytes.data() + kHeaderBytes);
    return bytes;
}

void writeBitmapFile(const Bitmap &bitmap, const std::string &path, BitmapFlush flush)
{
    const std::size_t size = fileSize(bitmap, path);
    const std::string folder = folderOf(path);
    std::string temporary = folder + "/." + fileNameOf(path) + ".XXXXXX";
    auto fail = [&](int error, int fd) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
        throw PictureError(
            Message(Text::Afbeeldingen_NietTeSchrijven, {pictureSubject(path), systemErrorReason(error)}));
    };

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno, -1);
    // Keep the mode of the file being replaced; a new file gets the usual rw-r--r--.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0644;
    int failure = writeEncoded(fd, bitmap, size);
    if (failure == 0 && ::fchmod(fd, mode) != 0)
        failure = errno;
    if (failure == 0) {
        if (flush == BitmapFlush::Now) {
            if (::fsync(fd) != 0)
                failure = errno;
        } else if (flush == BitmapFlush::Later) {
            // Start the write-back without waiting for it; flushBitmapFile() waits later.
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    }
    if (failure != 0)
        fail(failure, fd);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, -1);
    }
    if (const int error = putInPlace(temporary, path, flush != BitmapFlush::Now && replacing && S_ISREG(old.st_mode))) {
        ::unlink(temporary.c_str());
        fail(error, -1);
    }
    // Make the rename itself durable; the new file is complete whether or not this succeeds.
    if (flush == BitmapFlush::Now)
        syncFolder(folder);
}

void flushBitmapFile(const std::string &path)
{
    // The new file and its name reach the disk first; only then does the file it replaced go.
    // When the new file cannot be synced (or is gone), the old one stays for the next write.
    if (syncFile(path) != 0)
        return;
    syncFolder(folderOf(path));
    ::unlink(replacedFileOf(path).c_str());
}

} // namespace tolvan
