// The PNG decoder: any bytes decode to a picture or are refused with an error.

#include "wallpaper/png_decoder.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        if (tolvan::looksLikePng(data, size))
            tolvan::decodePng(data, size, tolvan::kWallpaperBackground, "fuzz.png");
    } catch (const std::exception &) {
    }
    return 0;
}
