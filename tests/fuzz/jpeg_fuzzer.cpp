// The JPEG decoder: any bytes decode to a picture or are refused with an error.

#include "wallpaper/jpeg_decoder.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        if (tolvan::looksLikeJpeg(data, size))
            tolvan::decodeJpeg(data, size, "fuzz.jpg");
    } catch (const std::exception &) {
    }
    return 0;
}
