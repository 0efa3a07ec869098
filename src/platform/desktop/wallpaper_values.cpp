/*
 * Builds the five wallpaper texts from a file name, a placement code and an origin, and lists them
 * by name in writing order.
 */
#include "platform/desktop/wallpaper_values.h"

namespace tolvan {

std::array<std::pair<std::string, std::string>, 5> WallpaperValues::entries() const
{
    return {{
        {"Wallpaper", wallpaper},
        {"TileWallpaper", tileWallpaper},
        {"WallpaperStyle", wallpaperStyle},
        {"WallpaperOriginX", wallpaperOriginX},
        {"WallpaperOriginY", wallpaperOriginY},
    }};
}

WallpaperValues computeWallpaperValues(const std::string &fileName, int placementCode, int originX,
                                       int originY)
{
    WallpaperValues values;
    values.wallpaper = fileName;
    values.tileWallpaper = placementCode == PlacementTiled ? "1" : "0";

    int style = placementCode;
    int x = 0;
    int y = 0;
    // Tiled and centred both give style 0 and differ only in TileWallpaper. The origin is kept
    // only for code 3, so code 3 at (10, 20) gives "0", "10", "20", and code 2 gives "2", "0",
    // "0".
    switch (placementCode) {
    case PlacementTiled:
    case PlacementCentred:
        style = 0;
        break;
    case PlacementAtOrigin:
        style = 0;
        x = originX;
        y = originY;
        break;
    default:
        break;
    }
    values.wallpaperStyle = std::to_string(style);
    values.wallpaperOriginX = std::to_string(x);
    values.wallpaperOriginY = std::to_string(y);
    return values;
}

} // namespace tolvan
