#pragma once

#include "platform/wallpaper_values.h"

#include <string>

namespace tolvan {

// One way of making the desktop show a bitmap file. Implementations exist for the X11 root
// window and for the desktop environments that draw their own background.
class DesktopWallpaperBackend {
public:
    virtual ~DesktopWallpaperBackend() = default;

    // Makes the desktop show the 24-bit bitmap file at bitmapPath, laid out as the values say.
    // Returns whether the desktop accepted it. Never blocks for long: external tools are
    // ended after a timeout.
    virtual bool apply(const std::string &bitmapPath, const WallpaperValues &values) = 0;

    // A short name for diagnostics and tests ("x11-root", "gnome", ...).
    virtual std::string name() const = 0;
};

} // namespace tolvan
