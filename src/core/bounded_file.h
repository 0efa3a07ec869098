#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tolvan {

// Size caps of files that others may put where the program reads: add-ons, language
// files, packages waiting for import, the downloaded check file.
namespace FileCap {
inline constexpr std::size_t AddonConfig = 64 * 1024;    // an add-on's "config.ini"
inline constexpr std::size_t AddonThumb = 4 * 1024 * 1024; // an add-on's "thumb.png"
inline constexpr std::size_t CheckFile = 64 * 1024;     // "check.dat", as large as a download may be
inline constexpr std::size_t Language = 1024 * 1024;    // a "*.lng" file (141 texts of 2,047 characters fit)
} // namespace FileCap

// A file opened so that it can neither block nor run on without end: opened without
// blocking (a named pipe or a device answers at once), then checked on the open
// descriptor, so that a name swapped between a look and the open changes nothing.
// Only regular files are accepted.
class RegularFile {
public:
    // Nothing when the file does not exist. Throws IoError when it is no regular file
    // (a named pipe, a device, a folder, a link to one of them) or cannot be opened.
    static std::optional<RegularFile> open(const std::string &path);

    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    int descriptor() const { return fd_; }
    // The size when the file was opened.
    std::size_t size() const { return size_; }
    // At most `maxBytes` from the start of the file. Throws IoError.
    std::string readStart(std::size_t maxBytes) const;

private:
    RegularFile(std::string path, int fd, std::size_t size);

    std::string path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// Reads a whole regular file of at most `maxBytes`. Nothing when the file does not
// exist; throws IoError when it is no regular file, is larger, or cannot be read.
std::optional<std::string> readBoundedFile(const std::string &path, std::size_t maxBytes);

} // namespace tolvan
