#pragma once

#include <cstddef>
#include <string>

namespace tolvan {

// A picture file opened for reading: its descriptor (the caller closes it) and its size.
struct OpenedPictureFile {
    int fd = -1;
    std::size_t size = 0;
};

// Opens a picture file: a regular file of at most 2 GB, never waiting on a named pipe. Throws
// PictureError with the user's message.
OpenedPictureFile openPictureFile(const std::string &path);

} // namespace tolvan
