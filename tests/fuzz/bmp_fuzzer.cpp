// The BMP decoder: any bytes decode to a picture or are refused with an error.

#include "wallpaper/bmp_codec.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        if (tolvan::looksLikeBmp(data, size))
            tolvan::decodeBmp(data, size, tolvan::kWallpaperBackground, "fuzz.bmp");
    } catch (const std::exception &) {
    }
    return 0;
}
