#pragma once

#include "platform/desktop/wallpaper_values.h"

namespace tolvan {

// How a desktop tool should lay the wallpaper out, read from the wallpaper values.
enum class DesktopPlacement {
    Tiled,     // repeated from the top-left corner
    Centred,   // once, centred, unscaled (also used for a placement at an origin)
    Stretched, // scaled to the monitor, proportions ignored
    Fit,       // scaled inside the monitor, proportions kept
    Fill,      // scaled to cover the monitor, cropped
    Span,      // one picture across all monitors
};

// Reads the tile flag and style: tile "1" is tiled; style 2 stretched, 6 fit, 10 fill, 22 span;
// every other style is centred.
DesktopPlacement desktopPlacement(const WallpaperValues &values);

} // namespace tolvan
