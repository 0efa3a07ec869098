#pragma once

#include <array>
#include <string>
#include <utility>

namespace tolvan {

// The five desktop wallpaper values that describe which file the desktop shows and how it is
// placed. They are kept as the texts that are written, in the order they are written.
struct WallpaperValues {
    std::string wallpaper;         // "Wallpaper": the file name as given
    std::string tileWallpaper;     // "TileWallpaper": "1" tiled, "0" otherwise
    std::string wallpaperStyle;    // "WallpaperStyle": decimal style
    std::string wallpaperOriginX;  // "WallpaperOriginX": decimal x of the origin
    std::string wallpaperOriginY;  // "WallpaperOriginY": decimal y of the origin

    // Name and text of each value, in writing order.
    std::array<std::pair<std::string, std::string>, 5> entries() const;

    bool operator==(const WallpaperValues &other) const = default;
};

// Placement codes understood by computeWallpaperValues.
enum PlacementCode : int {
    PlacementTiled = 0,
    PlacementCentred = 1,
    PlacementStretched = 2,
    PlacementAtOrigin = 3,
};

// Derives the five values from the file name, the placement code and the origin.
// Code 0: tiled; 1: centred; 3: placed at the origin; any other code is its own style.
WallpaperValues computeWallpaperValues(const std::string &fileName, int placementCode, int originX,
                                       int originY);

} // namespace tolvan
