#pragma once

#include "platform/monitors.h"
#include "platform/desktop/wallpaper_values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvan {

// A wallpaper made ready but not yet shown; show() makes the desktop show it.
class PreparedWallpaper {
public:
    virtual ~PreparedWallpaper() = default;
    // Returns whether the desktop accepted it.
    virtual bool show() = 0;
};

// One way of making the desktop show a bitmap file. Implementations exist for the X11 root
// window and for the desktop environments that draw their own background.
class DesktopWallpaperBackend {
public:
    virtual ~DesktopWallpaperBackend() = default;

    // Makes the desktop show the 24-bit bitmap file at bitmapPath, laid out as the values say.
    // Returns whether the desktop accepted it. Never blocks for long: external tools are
    // ended after a timeout.
    virtual bool apply(const std::string &bitmapPath, const WallpaperValues &values) = 0;
    // The same when the bitmap's pixels are at hand (blue-green-red, rows top-down,
    // no padding), so a backend that draws them itself need not read the file again.
    virtual bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr,
                       int width, int height)
    {
        (void)bgr;
        (void)width;
        (void)height;
        return apply(bitmapPath, values);
    }

    // Does what showing the pixels needs before the bitmap file exists (a backend that draws
    // the pixels itself can hand them over here), so that it can run while the file is being
    // written; the returned wallpaper's show() then makes the desktop show it. The pixels and
    // the values must outlive the returned object. The default does everything in show().
    virtual std::unique_ptr<PreparedWallpaper> prepare(const std::string &bitmapPath, const WallpaperValues &values,
                                                       const std::uint8_t *bgr, int width, int height);

    // The monitors the next apply() is for, in the order the wallpaper was composed for them,
    // as the application's thread saw them (apply() may run on a worker thread, which must not
    // read the application's screens). Only backends that give each monitor its own part of the
    // wallpaper use them.
    virtual void setMonitors(std::vector<MonitorOutput> monitors) { (void)monitors; }

    // A wallpaper of `width` x `height` for the monitors set last will follow soon: what needs
    // no pixels can start now, beside the making of the picture. dropReady(): it will not come.
    virtual void getReady(int width, int height)
    {
        (void)width;
        (void)height;
    }
    virtual void dropReady() {}

    // Whether the desktop draws its own background over the root window, so that a root-window
    // picture would never be seen.
    virtual bool drawsOwnBackground() const { return false; }

    // A short name for diagnostics and tests ("x11-root", "gnome", ...).
    virtual std::string name() const = 0;
};

} // namespace tolvan
