#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvan {

// A package file opened for reading and mapped into memory, so that its header is
// read without copying the picture. Throws IoError when it cannot be opened or read.
class PackageFile {
public:
    explicit PackageFile(const std::string &path);
    ~PackageFile();
    PackageFile(const PackageFile &) = delete;
    PackageFile &operator=(const PackageFile &) = delete;

    // Every byte of the file.
    std::string_view bytes() const { return {data_, size_}; }

    // Writes the bytes from `offset` to the end into `path`, all or nothing: a
    // temporary file beside it is written, flushed to disk and renamed over it.
    // The bytes are copied by the kernel where it can. Throws IoError.
    void copyTailTo(std::size_t offset, const std::string &path) const;

private:
    std::string path_;
    int fd_ = -1;
    const char *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tolvan
