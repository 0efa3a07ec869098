#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tolvan {

// Size caps of the files the program reads: its own files in the program folder, files
// others may put where it reads (add-ons, language files, packages waiting for import, the
// downloaded check file), the user's desktop files and dropped pictures. A cap keeps a file
// that has run wild (or a link to a device) from taking all memory; each leaves ample room
// for every honest file of its kind.
namespace FileCap {
inline constexpr std::size_t AddonConfig = 64 * 1024;    // an add-on's "config.ini"
inline constexpr std::size_t AddonThumb = 4 * 1024 * 1024; // an add-on's "thumb.png"
inline constexpr std::size_t CheckFile = 64 * 1024;     // "check.dat", as large as a download may be
inline constexpr std::size_t Language = 1024 * 1024;    // a "*.lng" file (141 texts of 2,047 characters fit)
// "collecties.ini", "images.ini" and their first-run counterparts. An images row takes
// some 60 to 200 bytes, so a million pictures with long titles and sources still fit;
// the whole file is held in memory once while it is read.
inline constexpr std::size_t Table = std::size_t{256} * 1024 * 1024;
// "config.ini": its few dozen settings of at most 2,047 characters each take under 100 KB;
// the rest is room for the remembered notices and for keys that other versions add.
inline constexpr std::size_t Config = 4 * 1024 * 1024;
// "Addon.ini": one short line an add-on ("flag;name;folder"), thousands fit.
inline constexpr std::size_t AddonList = 1024 * 1024;
// A desktop settings file of the user ("mimeapps.list") or one the program wrote there
// (its file type, its menu entry): a few kilobytes, even with many file types named.
inline constexpr std::size_t DesktopFile = 1024 * 1024;
// A picture file, decoded or dropped: no picture within the decoder's pixel budget
// (1 GiB of pixels) needs a file this large.
inline constexpr std::size_t Picture = std::size_t{2} * 1024 * 1024 * 1024;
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
