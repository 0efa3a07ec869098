#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"

#include <QSize>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace tolvan {

// Shows a picture as the background of the X11 root window, the way root-window setters do:
// the picture goes into a pixmap owned by a short-lived connection of its own that is kept
// by the server after it closes (RetainPermanent). The pixmap is published in _XROOTPMAP_ID and
// ESETROOT_PMAP_ID so that the next change, by us or another setter, frees it.
// The server tiles the pixmap from the root window's origin. Without monitors (see
// setMonitors()) the pixmap has the picture's size. With monitors, the picture is the canvas
// of their parts side by side; when they stand elsewhere on the screen, the pixmap covers the
// whole root window with each monitor's part at the monitor's place and the background colour
// where no monitor is.
class X11RootBackend : public DesktopWallpaperBackend {
public:
    // displayName: the X display to use; empty means $DISPLAY.
    explicit X11RootBackend(std::string displayName = {});
    ~X11RootBackend() override;

    // Reads the 24-bit bitmap file and shows it. The placement in the values is not used.
    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;

    // Uploads the pixels into a pixmap of the server; show() makes it the background.
    // Returns null when the server cannot take them.
    std::unique_ptr<PreparedWallpaper> prepare(const std::string &bitmapPath, const WallpaperValues &values,
                                               const std::uint8_t *bgr, int width, int height) override;

    // Shows pixels already in memory: blue-green-red bytes, rows top-down, stride width * 3.
    bool applyPixels(const std::uint8_t *bgr, int width, int height);

    void setMonitors(std::vector<MonitorOutput> monitors) override { monitors_ = std::move(monitors); }

    // Makes the pixmap for a picture of this size on the monitors set now, on a thread of its
    // own, while the picture is being made; the next upload of that size uses it.
    void getReady(int width, int height) override;
    void dropReady() override;

    std::string name() const override { return "x11-root"; }

private:
    struct ScreenPixmap;
    // A connection with a pixmap for the canvas' picture on the screen; with `touch` the server
    // has written every pixel of it once. Null when the server cannot have it.
    static std::unique_ptr<ScreenPixmap> makeScreenPixmap(const std::string &displayName, QSize canvas,
                                                          const std::vector<MonitorOutput> &monitors, bool touch);
    std::unique_ptr<PreparedWallpaper> uploadPicture(const std::uint8_t *bgr, int width, int height);
    std::unique_ptr<ScreenPixmap> takeReadyPixmap();

    std::string displayName_;
    std::vector<MonitorOutput> monitors_;
    std::vector<std::uint8_t> screenBgr_;            // the screen's picture while it is uploaded
    std::future<std::unique_ptr<ScreenPixmap>> readying_; // the pixmap getReady() asked for
};

} // namespace tolvan
