#pragma once

#include "core/bounded_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvan {

// A package file opened for reading, as a regular file only and without blocking.
// Only its leading bytes, enough for the four header lines and never more than
// kMaximumHeaderRead, are read; the picture is copied by the kernel. Throws IoError
// when it is no regular file or cannot be opened or read.
class PackageFile {
public:
    static constexpr std::size_t kMaximumHeaderRead = 64 * 1024;

    explicit PackageFile(const std::string &path);
    PackageFile(const PackageFile &) = delete;
    PackageFile &operator=(const PackageFile &) = delete;

    // The leading bytes of the file: at least the header's three lines and the first
    // 32 characters of line 4, or the whole file when it is shorter.
    std::string_view headerBytes() const { return header_; }
    std::size_t size() const { return size_; }

    // Writes the bytes from `offset` to the end into `path`: a temporary file beside
    // it is written and renamed over it, so readers see the old file or the whole new
    // one. The bytes are copied by the kernel where it can and are left to the
    // system's write-back; whoever records the picture durably flushes first
    // (flushFileSystemOf). Throws IoError.
    void copyTailTo(std::size_t offset, const std::string &path) const;

private:
    std::string path_;
    RegularFile file_;
    std::size_t size_ = 0;
    std::string header_;
};

// Flushes every written file and rename of the file system that holds `folder` to
// disk. Throws IoError.
void flushFileSystemOf(const std::string &folder);

} // namespace tolvan
