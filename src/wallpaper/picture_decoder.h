#pragma once

#include "texts/message.h"
#include "wallpaper/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvan {

// A picture that cannot be read or decoded. message() says which and why, for the user.
class PictureError : public MessageError {
public:
    using MessageError::MessageError;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The wallpaper's background colour, 2C7275.
inline constexpr Rgb kWallpaperBackground{0x2C, 0x72, 0x75};

// The bytes of a picture file.
// The bytes of a picture file. A large file is held like a large picture's pixels, in memory
// that is mapped at once, so that reading it after the memory was given back costs no more than
// reading it warm.
struct PictureFileBytes {
    std::vector<std::uint8_t, OverwriteAllocator<std::uint8_t>> bytes; // room for the whole file
    std::size_t size = 0;                                               // the bytes read into it

    const std::uint8_t *data() const { return bytes.data(); }
};

// Reads a whole picture file (a regular file of at most 2 GB). Throws PictureError.
PictureFileBytes readPictureFile(const std::string &path);

// Decodes a JPEG, PNG or Windows bitmap file, recognised by its content rather than
// its name. Transparent PNG pixels are composited over `background`. Throws PictureError.
Bitmap decodePictureFile(const std::string &path, Rgb background = kWallpaperBackground);

// Decodes a JPEG, PNG or Windows bitmap held in memory, recognised by its first bytes.
// `name` (a file name, may be empty) is used in the messages. Throws PictureError.
Bitmap decodePictureBytes(const std::uint8_t *data, std::size_t size, Rgb background = kWallpaperBackground,
                          const std::string &name = {});

} // namespace tolvan
