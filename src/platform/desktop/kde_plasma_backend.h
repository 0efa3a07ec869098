#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/tool_runner.h"

#include <string>

namespace tolvan {

// Sets the KDE Plasma wallpaper of every desktop through the shell's script interface
// (org.kde.PlasmaShell.evaluateScript on /PlasmaShell, sent with dbus-send), pointing the
// org.kde.image plugin at a fresh copy of the bitmap.
class KdePlasmaBackend : public DesktopWallpaperBackend {
public:
    explicit KdePlasmaBackend(std::string freshFolder, int timeoutMs = 5000);

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "kde"; }

    // The Plasma script that shows freshPath on every desktop.
    static std::string script(const std::string &freshPath, const WallpaperValues &values);
    // The dbus-send call that runs a script.
    static ToolCommand command(const std::string &script);

private:
    FreshWallpaperFile fresh_;
    int timeoutMs_;
};

} // namespace tolvan
