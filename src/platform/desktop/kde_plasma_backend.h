#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/monitor_part_files.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/tool_runner.h"

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace tolvan {

// A screen's own picture: where the screen stands and the file it shows.
struct ScreenPicture {
    QRect geometry;
    std::string path;
};

// Sets the KDE Plasma wallpaper through the shell's script interface
// (org.kde.PlasmaShell.evaluateScript on /PlasmaShell, sent with dbus-send). Plasma draws each
// screen's desktop on its own and loads the picture at the screen's size, so every screen gets
// a picture of exactly its own part, matched by the screen's geometry. A single monitor's part
// is the whole wallpaper: a fresh name for it is enough.
class KdePlasmaBackend : public DesktopWallpaperBackend {
public:
    explicit KdePlasmaBackend(std::string freshFolder, int timeoutMs = 5000, OnceNotice::Notice notice = {});

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    void setMonitors(std::vector<MonitorOutput> monitors) override { monitors_ = std::move(monitors); }
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "kde"; }

    // The Plasma script that shows each screen's picture on the desktops of the screen with
    // that geometry; when `screens` is empty, `everyDesktop` on every desktop. Settings that
    // already have the needed value are left as they are. The script fails (throws) when no
    // desktop stands where a screen picture is meant to go.
    static std::string script(const std::vector<ScreenPicture> &screens, const std::string &everyDesktop,
                              const WallpaperValues &values);
    // The dbus-send call that runs a script.
    static ToolCommand command(const std::string &script);

private:
    bool show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas);
    // The screens' pictures for the canvas; nothing when they could not be written.
    std::optional<std::vector<ScreenPicture>> screenPictures(const std::string &bitmapPath, QImage canvas);

    FreshWallpaperFile fresh_;
    MonitorPartFiles partFiles_;
    int timeoutMs_;
    OnceNotice notice_;
    std::vector<MonitorOutput> monitors_;
};

} // namespace tolvan
