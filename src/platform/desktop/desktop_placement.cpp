/*
 * Picks a placement by exact string comparison, the tile flag before the style: tile "1" with
 * style "2" is Tiled, and "02" or an empty style is Centred.
 */
#include "platform/desktop/desktop_placement.h"

namespace tolvan {

DesktopPlacement desktopPlacement(const WallpaperValues &values)
{
    if (values.tileWallpaper == "1")
        return DesktopPlacement::Tiled;
    if (values.wallpaperStyle == "2")
        return DesktopPlacement::Stretched;
    if (values.wallpaperStyle == "6")
        return DesktopPlacement::Fit;
    if (values.wallpaperStyle == "10")
        return DesktopPlacement::Fill;
    if (values.wallpaperStyle == "22")
        return DesktopPlacement::Span;
    return DesktopPlacement::Centred;
}

} // namespace tolvan
