#pragma once

#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/monitor_part_files.h"
#include "platform/monitors.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// The one picture that a desktop spreads over all its monitors, under a name of its own at every
// change so that the desktop reloads it. When the wallpaper already is laid out like the real
// screen (one monitor, or monitors side by side in composition order), that is the wallpaper
// file under a fresh name; otherwise a picture laid out like the screen is written beside it.
class ScreenPictureFile {
public:
    // folder: the private folder of the fresh files, with a trailing '/'.
    explicit ScreenPictureFile(const std::string &folder);

    // The monitors the next picture is for, in composition order.
    void setMonitors(std::vector<MonitorOutput> monitors) { monitors_ = std::move(monitors); }
    std::size_t monitorCount() const { return monitors_.size(); }

    // The path of the picture for the wallpaper at bitmapPath; nothing when it could not be
    // made. canvas: the wallpaper's pixels, or null to read them from the file when needed.
    std::optional<std::string> publish(const std::string &bitmapPath, QImage canvas);
    // Removes the fresh files older than the last two: once the desktop was told the newest.
    void removeOlder() { fresh_.removeOlder(); }

    // The pixels a backend was handed (blue-green-red, rows top-down, no padding), as an image
    // that uses them without a copy.
    static QImage canvasImage(const std::uint8_t *bgr, int width, int height);

private:
    FreshWallpaperFile fresh_;
    MonitorPartFiles screenFiles_;
    std::vector<MonitorOutput> monitors_;
};

} // namespace tolvan
