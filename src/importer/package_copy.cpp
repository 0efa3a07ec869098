/*
 * Copies a package file into a folder so that a reader never sees it half written. copyPackage
 * opens the source without blocking and checks that it is a regular file, streams it into a newly
 * created temporary file, syncs and closes that file, then renames it over the target and syncs
 * the folder so that the rename itself reaches the disk. Descriptor closes the open descriptors on
 * every early return.
 */
#include "package_copy.h"

#include "package_name.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    ~Descriptor()
    {
        if (value_ >= 0)
            ::close(value_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return value_; }
    // Closes now and tells whether the close succeeded.
    bool close()
    {
        // The value is cleared before closing, so the destructor never closes it a second time,
        // even when this close fails.
        const int value = value_;
        value_ = -1;
        return ::close(value) == 0;
    }

private:
    int value_;
};

bool writeAll(int descriptor, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A read of zero bytes is the end of the file.
        if (count == 0)
            return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(count)))
            return false;
    }
}

// Creates a new temporary file in folder; its name does not end in ".tvp", so that the
// import never picks it up.
int createTemporary(const std::string &folder, std::string *path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = folder + ".importer-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
        // O_EXCL never opens an existing file; only a name clash tries the next number, and any
        // other error returns -1 at once.
        const int descriptor = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

void syncFolder(const std::string &folder)
{
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

} // namespace

std::string ownFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminating NUL, so the length bounds the text; "/opt/app/importer" gives
    // "/opt/app/".
    const std::string executable(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
}

bool copyPackage(const std::string &source, const std::string &folder, const std::string &name)
{
    if (!isPlainFileName(name) || folder.empty())
        return false;
    // Non-blocking open: a named pipe given as the package must not hang the program.
    Descriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // Directories, devices and pipes are refused here, before anything is created in the folder.
    if (input.get() < 0 || ::fstat(input.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;

    std::string temporary;
    Descriptor output(createTemporary(folder, &temporary));
    if (output.get() < 0)
        return false;
    // The data is synced before the rename, and a failed close counts as a failed copy.
    const bool written = copyBytes(input.get(), output.get()) && ::fsync(output.get()) == 0;
    const bool closed = output.close();
    // The temporary file is removed on any failure, leaving an existing target as it was.
    if (!written || !closed || ::rename(temporary.c_str(), (folder + name).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace tolvan
